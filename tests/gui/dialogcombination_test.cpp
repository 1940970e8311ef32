// "LetterCombinatie" through the dialog: the combinations listed, and a long search that keeps
// the window answering, lets no other command start, and stops on Escape with the dialog open.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

class DialogCombinationTest : public DialogTest {
    Q_OBJECT

    static constexpr int kGiveUpPolls = 10000;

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

        // The window answers during the search: a poll of the report runs in its event loop, and
        // presses Escape once a combination is listed. No clock is asked how long anything took;
        // should no combination ever show, the poll gives up after a generous count of tries.
        bool otherCommandsDisabled = false;
        qsizetype listedBeforeEscape = 0;
        int polls = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            ++polls;
            if (m_fixture->Report().size() < 2 && polls < kGiveUpPolls) return;
            poll.stop();
            otherCommandsDisabled = !m_fixture->Button(IDC_SORT)->isEnabled() &&
                                    !m_fixture->Button(IDC_LETTER_COMBINATION)->isEnabled() &&
                                    !m_fixture->Edit(IDC_INPUT_FILE)->isEnabled();
            listedBeforeEscape = m_fixture->Report().size();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_fixture->dlg.get(),
                            Qt::Key_Escape);
        });
        poll.start(20);
        m_fixture->Click(IDC_LETTER_COMBINATION);
        poll.stop();

        QVERIFY(polls > 0);
        QVERIFY(polls < kGiveUpPolls);
        QVERIFY(otherCommandsDisabled);
        QVERIFY(m_fixture->dlg->isVisible());
        const QStringList report = m_fixture->Report();
        QVERIFY(listedBeforeEscape > 1);
        QVERIFY(report.size() >= listedBeforeEscape + 1);
        QVERIFY(report.size() < (1 << 24));
        QCOMPARE(report.front(), QStringLiteral("Start combineren tekens"));
        QCOMPARE(report[1], QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x"));
        QCOMPARE(report[report.size() - 2], QString("Klaar, %1 regels").arg(report.size() - 3));
        QCOMPARE(report.back(), QStringLiteral("Gestopt"));
        QVERIFY(m_fixture->Button(IDC_SORT)->isEnabled());

        // Once the search is over, Escape closes the dialog as always.
        QTest::keyClick(m_fixture->dlg.get(), Qt::Key_Escape);
        QVERIFY(!m_fixture->dlg->isVisible());
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogCombinationTest)
#include "dialogcombination_test.moc"
