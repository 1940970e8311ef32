// The relay between a command's thread and the window: the lines arrive whole and in order, a
// command that adds lines faster than the window takes them waits instead of piling them up,
// and a window that stops taking them (it waits for the command to end) does not leave the
// command waiting for ever.
#include <QTest>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/reportrelay.h"
#include "framework/recording.h"

namespace ft::test {

namespace {

std::string Line(int i) { return "regel " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x'); }

// Adds `count` numbered lines in slices, as the sort hands over its left-out records.
void AddLines(ReportRelay& relay, int count) {
    std::vector<std::string> texts;
    std::vector<std::string_view> views;
    for (int first = 0; first < count; first += 50000) {
        texts.clear();
        views.clear();
        for (int i = first; i < std::min(count, first + 50000); ++i) texts.push_back(Line(i));
        for (const std::string& text : texts) views.emplace_back(text);
        relay.AddStrings(views);
    }
}

}  // namespace

class ReportRelayTest : public QObject {
    Q_OBJECT

private slots:
    // Far more lines than may wait: the command's thread waits for the window, the lines that
    // wait never take much more than the bound, and all arrive in order.
    void aFastCommandWaitsForTheWindow() {
        constexpr int kLines = 2000000;  // about 100 MB
        ReportRelay relay;
        std::atomic<bool> done{false};
        std::thread command([&] {
            relay.ResetContent();
            AddLines(relay, kLines);
            done = true;
        });
        RecordingReportBox box;
        size_t mostWaiting = 0;
        for (;;) {
            const bool finished = done.load();
            mostWaiting = std::max(mostWaiting, relay.WaitingBytes());
            if (!relay.DrainInto(box, 1000) && finished) break;
        }
        command.join();
        QVERIFY(mostWaiting > 0);
        // A batch's worth of lines may be added past the bound before it is seen.
        QVERIFY2(mostWaiting < ReportRelay::kMaxWaitingBytes + (size_t{4} << 20),
                 std::to_string(mostWaiting).c_str());
        QCOMPARE(box.resets, 1);
        QCOMPARE(box.lines.size(), size_t{kLines});
        for (int i = 0; i < kLines; i += 99991) QCOMPARE(box.lines[static_cast<size_t>(i)], Line(i));
        QCOMPARE(box.lines.back(), Line(kLines - 1));
    }

    // The window no longer takes lines: a command waiting for room goes on, and drops its lines.
    void anAbandonedRelayLetsTheCommandEnd() {
        ReportRelay relay;
        std::thread command([&] { AddLines(relay, 2000000); });
        while (relay.WaitingBytes() < ReportRelay::kMaxWaitingBytes) std::this_thread::yield();
        relay.Abandon();
        command.join();
        QCOMPARE(relay.WaitingBytes(), size_t{0});
        // The next command starts with a cleared relay that passes lines again.
        relay.Clear();
        relay.AddString("daarna");
        RecordingReportBox box;
        QVERIFY(!relay.DrainInto(box, 10));
        QCOMPARE(box.lines, std::vector<std::string>{"daarna"});
    }
};

}  // namespace ft::test

QTEST_GUILESS_MAIN(ft::test::ReportRelayTest)
#include "reportrelay_test.moc"
