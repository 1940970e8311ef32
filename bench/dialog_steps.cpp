// Helper of bench/dialog_bench.sh: drives the real dialog on the offscreen platform through one
// sort, as a user would (names typed in, options clicked, Sorteer clicked, perhaps Escape), and
// prints what the window went through:
//   seconds      how long the sort ran, from the click to its result
//   longest_gap  the longest time, in ms, that the window's event loop did not answer
//   stop_ms      with --escape-after MS: the time from Escape to the end of the sort
//   peak_kb      the process's peak memory (VmHWM)
//   report       the lines in the report box at the end
//   dialog_steps INPUT OUTPUT [--keys TEXT] [--show-equal] [--escape-after MS]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/dialogfixture.h"

namespace {

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

void Check(ft::test::DialogFixture& fixture, int id) {
    if (!fixture.Button(id)->isChecked()) fixture.Start(id);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialog_steps INPUT OUTPUT [--keys TEXT] [--show-equal] [--escape-after MS]\n");
        return 2;
    }
    bool showEqual = false;
    int escapeAfter = -1;
    QString keys;
    for (int a = 3; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--show-equal") showEqual = true;
        if (arg == "--keys" && a + 1 < argc) keys = QString::fromLocal8Bit(argv[++a]);
        if (arg == "--escape-after" && a + 1 < argc) escapeAfter = std::atoi(argv[++a]);
    }
    ft::test::DialogFixture fixture;
    if (!fixture.Ready()) {
        std::fprintf(stderr, "dialog_steps: the window could not be shown\n");
        return 1;
    }
    fixture.TypeInto(ft::IDC_INPUT_FILE, QString::fromLocal8Bit(argv[1]));
    fixture.TypeInto(ft::IDC_OUTPUT_FILE, QString::fromLocal8Bit(argv[2]));
    fixture.TypeInto(ft::IDC_KEY_POSITIONS, keys);
    fixture.PressTab();
    if (showEqual) {
        Check(fixture, ft::IDC_SKIP_EQUAL_RECORDS);
        Check(fixture, ft::IDC_SHOW_EQUAL);
    }

    // A timer that should fire every 5 ms: the longest wait between two firings is how long
    // the window did not answer.
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    qint64 escapedAt = -1;
    QEventLoop loop;
    QTimer ended;
    ended.setInterval(5);
    QObject::connect(&ended, &QTimer::timeout, [&] {
        if (!fixture.dlg->IsCommandRunning()) loop.quit();
    });
    if (escapeAfter >= 0) {
        QTimer::singleShot(escapeAfter, [&] {
            escapedAt = clock.elapsed();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
    }
    clock.start();
    fixture.Start(ft::IDC_SORT);
    ticker.start();
    ended.start();
    loop.exec();
    const qint64 total = clock.elapsed();
    std::printf("seconds %.3f\nlongest_gap %lld\n", static_cast<double>(total) / 1000.0,
                static_cast<long long>(longestGap));
    if (escapedAt >= 0) std::printf("stop_ms %lld\n", static_cast<long long>(total - escapedAt));
    std::printf("peak_kb %ld\nreport %ld\n", PeakKilobytes(), fixture.dlg->m_listReport.GetCount());
    return 0;
}
