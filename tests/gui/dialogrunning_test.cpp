// A command running on its own thread: Escape stops it with nothing replaced and no temporary
// file left, clicks made meanwhile change nothing, closing the window stops it and then closes,
// and the letter combination's report grows while it searches. Nothing here waits on the clock:
// each wait is for a condition, with a generous limit.
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/dialogtest.h"
#include "support/tempdir.h"

namespace ft::test {

namespace {

constexpr int kGenerousMs = 120000;

// Lines enough that sorting them takes a good while, even on a fast machine.
std::string ManyLines() {
    std::string lines;
    unsigned value = 12345;
    for (int i = 0; i < 3000000; ++i) {
        value = value * 1103515245u + 12345u;
        lines += std::to_string(value % 1000000007u) + '\n';
    }
    return lines;
}

std::set<std::string> FolderNames(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.insert(entry.path().filename());
    return names;
}

void PressEscape() {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : QApplication::activeWindow(), Qt::Key_Escape);
}

}  // namespace

class DialogRunningTest : public DialogTest {
    Q_OBJECT

    // Names the input and output of a sort of many lines, over an output that is there.
    void PrepareLargeSort() {
        WriteBytes(m_dir.File("groot.txt"), ManyLines());
        WriteBytes(m_dir.File("uit.txt"), "oud\n");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(m_dir.File("groot.txt")));
        m_fixture->TypeInto(IDC_OUTPUT_FILE, QString::fromStdString(m_dir.File("uit.txt")));
        m_fixture->PressTab();
        m_before = FolderNames(m_dir);
    }

    void ExpectOutputUntouched() {
        QCOMPARE(ReadBytes(m_dir.File("uit.txt")), std::string("oud\n"));
        QCOMPARE(FolderNames(m_dir), m_before);
    }

    bool WaitForEnd() {
        return QTest::qWaitFor([&] { return !m_fixture->dlg->IsCommandRunning(); }, kGenerousMs);
    }

    TempDir m_dir;
    std::set<std::string> m_before;

private slots:
    void escapeStopsARunningSortAndReplacesNothing() {
        PrepareLargeSort();
        m_fixture->dlg->m_progress.SetPos(100);  // as a run before left it
        m_fixture->Start(IDC_SORT);
        QVERIFY(m_fixture->dlg->IsCommandRunning());
        QCOMPARE(m_fixture->dlg->findChild<QProgressBar*>()->value(), 0);
        QElapsedTimer clock;
        clock.start();
        PressEscape();
        QVERIFY(m_fixture->dlg->isVisible());
        QVERIFY(WaitForEnd());
        qInfo("stopped %lld ms after Escape", static_cast<long long>(clock.elapsed()));

        QCOMPARE(m_fixture->Edit(IDC_STATUS)->text(), QStringLiteral("Sorteren gestopt"));
        ExpectOutputUntouched();
        QVERIFY(m_fixture->dlg->isVisible());
        QVERIFY(m_fixture->Button(IDC_SORT)->isEnabled());
        QVERIFY(m_fixture->Edit(IDC_INPUT_FILE)->isEnabled());

        // With no command running, Escape closes the window as before.
        PressEscape();
        QVERIFY(!m_fixture->dlg->isVisible());
    }

    // "Aflopend", a second "Sorteer", another output name: none reaches the running sort, and
    // none is taken afterwards.
    void clicksDuringARunChangeNothing() {
        PrepareLargeSort();
        m_fixture->Start(IDC_SORT);
        QVERIFY(m_fixture->dlg->IsCommandRunning());
        QVERIFY(!m_fixture->Button(IDC_SORT)->isEnabled());
        QVERIFY(!m_fixture->Button(IDC_DESCENDING)->isEnabled());
        QVERIFY(!m_fixture->Edit(IDC_OUTPUT_FILE)->isEnabled());
        QVERIFY(m_fixture->Button(IDC_COPY_REPORT)->isEnabled());
        m_fixture->Start(IDC_DESCENDING);
        m_fixture->Start(IDC_SORT);
        m_fixture->Start(IDC_LETTER_SORT);
        QTest::keyClicks(m_fixture->Edit(IDC_OUTPUT_FILE), "ander.txt");
        QVERIFY(WaitForEnd());

        QVERIFY(m_fixture->Edit(IDC_STATUS)->text().startsWith(QStringLiteral("Sorteren klaar")));
        QCOMPARE(m_fixture->dlg->m_nSortOrder, int{kAscending});
        QVERIFY(!m_fixture->Button(IDC_DESCENDING)->isChecked());
        QCOMPARE(m_fixture->dlg->m_strOutputFile, QString::fromStdString(m_dir.File("uit.txt")));
        const std::string sorted = ReadBytes(m_dir.File("uit.txt"));
        QVERIFY(sorted.size() > 1000);
        QVERIFY(sorted.compare(0, 3, sorted, sorted.size() - 4, 3) < 0);  // ascending
        QVERIFY(!std::filesystem::exists(m_dir.File("ander.txt")));
        QVERIFY(m_fixture->services.warnings.empty());
    }

    void closingTheWindowStopsTheCommandThenCloses() {
        PrepareLargeSort();
        QSignalSpy finished(m_fixture->dlg.get(), &CFileToolsDlg::CommandFinished);
        m_fixture->Start(IDC_SORT);
        m_fixture->dlg->close();
        QVERIFY(finished.count() > 0 || finished.wait(kGenerousMs));
        QVERIFY(!m_fixture->dlg->isVisible());
        ExpectOutputUntouched();
    }

    // Twenty-four characters, each in two equal lines: 2^24 combinations, far more than are
    // found before Escape. The report grows while the search runs; after Escape the found ones
    // stand, counted, and "Gestopt" closes the report.
    void combinationReportGrowsDuringTheSearch() {
        QString lines;
        for (char c = 'a'; c < 'a' + 24; ++c) lines += QString("%1\n%1\n").arg(QChar(c));
        WriteBytes(m_dir.File("in.txt"), lines.toStdString());
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromStdString(m_dir.File("in.txt")));
        m_fixture->PressTab();
        m_fixture->Start(IDC_LETTER_COMBINATION);

        QVERIFY(QTest::qWaitFor([&] { return m_fixture->dlg->m_listReport.GetCount() > 1; }, kGenerousMs));
        const long first = m_fixture->dlg->m_listReport.GetCount();
        QVERIFY(QTest::qWaitFor([&] { return m_fixture->dlg->m_listReport.GetCount() > first; }, kGenerousMs));
        QVERIFY(m_fixture->dlg->IsCommandRunning());
        QVERIFY(!m_fixture->Button(IDC_CHAR_FREQUENCY)->isEnabled());
        PressEscape();
        QVERIFY(WaitForEnd());

        const QStringList report = m_fixture->Report();
        QVERIFY(report.size() > first);
        QVERIFY(report.size() < (1 << 24));
        QCOMPARE(report.front(), QStringLiteral("Start combineren tekens"));
        QCOMPARE(report[1], QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x"));
        QCOMPARE(report[report.size() - 2], QString("Klaar, %1 regels").arg(report.size() - 3));
        QCOMPARE(report.back(), QStringLiteral("Gestopt"));
        QVERIFY(m_fixture->dlg->isVisible());
        QVERIFY(m_fixture->Button(IDC_SORT)->isEnabled());
    }

    // A measurement, not a check: with FILETOOLS_MEASURE_SORT naming a large file, the longest
    // time the window's event loop did not answer while it is sorted, and the time a stop takes.
    void measureTheWindowDuringALargeSort() {
        const char* file = std::getenv("FILETOOLS_MEASURE_SORT");
        if (file == nullptr) QSKIP("FILETOOLS_MEASURE_SORT names no file");
        m_fixture->TypeInto(IDC_INPUT_FILE, QString::fromLocal8Bit(file));
        m_fixture->TypeInto(IDC_OUTPUT_FILE, QString::fromStdString(m_dir.File("gesorteerd.txt")));
        m_fixture->PressTab();
        for (const bool stop : {false, true}) {
            QElapsedTimer clock;
            qint64 last = 0, longest = 0, stopAsked = -1;
            QTimer tick;
            connect(&tick, &QTimer::timeout, this, [&] {
                longest = std::max(longest, clock.elapsed() - last);
                last = clock.elapsed();
                if (stop && stopAsked < 0 && last >= 2000) {
                    stopAsked = last;
                    PressEscape();
                }
            });
            clock.start();
            tick.start(5);
            m_fixture->Start(IDC_SORT);
            QVERIFY(WaitForEnd());
            tick.stop();
            qInfo("%s: %lld ms in all, the event loop answered within %lld ms", stop ? "stopped" : "whole",
                  static_cast<long long>(clock.elapsed()), static_cast<long long>(longest));
            if (stop) qInfo("ended %lld ms after Escape", static_cast<long long>(clock.elapsed() - stopAsked));
            qInfo("%s", qPrintable(m_fixture->Edit(IDC_STATUS)->text()));
        }
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::DialogRunningTest)
#include "dialogrunning_test.moc"
