// "LetterCombinatie" through the dialog: the combinations listed, and a long search that keeps
// the window answering, lets no other command start, and stops on Escape with the dialog open.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

class DialogCombinationTest : public DialogTest {
    Q_OBJECT

private slots:
    void listsTheCombinationsOfTheInputLines() {
        TempDir dir;
        WriteBytes(dir.File("in.txt"), "xy\nz\nyz\nx\n");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(dir.File("in.txt")));
        m_fixture->PressTab();
        m_fixture->Click(IDC_LETTER_COMBINATION);
        QCOMPARE(m_fixture->Report(), QStringList({"Start combineren tekens", "xy z", "yz x", "Klaar, 2 regels"}));
        QVERIFY(m_fixture->Button(IDC_SORT)->isEnabled());
    }

    // Twenty-four characters, each in two equal lines: 2^24 combinations, far more than are
    // found before Escape.
    void escapeStopsALongSearchAndTheDialogStaysOpen() {
        TempDir dir;
        QString lines;
        for (char c = 'a'; c < 'a' + 24; ++c) lines += QString("%1\n%1\n").arg(QChar(c));
        WriteBytes(dir.File("in.txt"), lines.toStdString());
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(dir.File("in.txt")));
        m_fixture->PressTab();

        // A tick every 50 ms while the search runs shows how often the window answers.
        QElapsedTimer clock;
        qint64 longestWait = 0, lastTick = 0;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            longestWait = std::max(longestWait, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
            ++ticks;
        });
        bool otherCommandsDisabled = false;
        int listedBeforeEscape = 0;
        QTimer::singleShot(1500, this, [&] {
            otherCommandsDisabled = !m_fixture->Button(IDC_SORT)->isEnabled() &&
                                    !m_fixture->Button(IDC_LETTER_COMBINATION)->isEnabled() &&
                                    !m_fixture->Edit(IDC_INPUT_FILE)->isEnabled();
            listedBeforeEscape = m_fixture->Report().size();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_fixture->dlg.get(),
                            Qt::Key_Escape);
        });
        clock.start();
        ticker.start(50);
        m_fixture->Click(IDC_LETTER_COMBINATION);
        ticker.stop();

        QVERIFY(otherCommandsDisabled);
        QVERIFY(m_fixture->dlg->isVisible());
        QVERIFY(ticks >= 5);
        QVERIFY2(longestWait < 1000, qPrintable(QString::number(longestWait)));
        const QStringList report = m_fixture->Report();
        QVERIFY(listedBeforeEscape > 1);
        QVERIFY(report.size() >= listedBeforeEscape + 1);
        QVERIFY(report.size() < (1 << 24));
        QCOMPARE(report.front(), QStringLiteral("Start combineren tekens"));
        QCOMPARE(report[1], QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x"));
        QCOMPARE(report.back(), QString("Klaar, %1 regels").arg(report.size() - 2));
        QVERIFY(m_fixture->Button(IDC_SORT)->isEnabled());

        // Once the search is over, Escape closes the dialog as always.
        QTest::keyClick(m_fixture->dlg.get(), Qt::Key_Escape);
        QVERIFY(!m_fixture->dlg->isVisible());
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogCombinationTest)
#include "dialogcombination_test.moc"
