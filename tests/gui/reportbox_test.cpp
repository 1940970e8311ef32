// The Qt side of the framework operations: the report box keeps bytes and shows them as UTF-8
// or Windows-1252, takes a million lines in batches, holds ten million in about their own size
// and copies them without a second copy; the progress bar shows each position.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QListView>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <fstream>

#include "app/qtdialogservices.h"
#include "app/qtprogressbar.h"
#include "app/qtreportbox.h"
#include "app/reportstore.h"
#include "app/reportview.h"
#include "app/textconvert.h"

namespace ft::test {

namespace {

// The memory the process holds now, in bytes.
long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// `count` lines of nine digits ("000000000", "000000001", ...) added in batches, as a command
// adds them.
void AddNumberedLines(ReportBox& box, int count) {
    constexpr int kBatch = 1 << 15;
    std::string bytes(static_cast<size_t>(kBatch) * 9 + 1, '0');
    std::vector<std::string_view> lines;
    for (int first = 0; first < count; first += kBatch) {
        lines.clear();
        for (int i = first; i < std::min(count, first + kBatch); ++i) {
            char* line = bytes.data() + static_cast<size_t>(i - first) * 9;
            std::snprintf(line, 10, "%09u", static_cast<unsigned>(i) % 1000000000U);
            lines.emplace_back(line, 9);
        }
        box.AddStrings(lines);
    }
}

}  // namespace

class ReportBoxTest : public QObject {
    Q_OBJECT

private slots:
    void displayText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("abc\tdef") << QStringLiteral("abc\tdef");
        QTest::newRow("utf-8") << QByteArray("\xC3\xA9\xC3\xA9n \xE2\x82\xAC")
                               << QString::fromUtf8("\u00E9\u00E9n \u20AC");
        QTest::newRow("windows-1252") << QByteArray("\xE9\xE9n \x80 \x93x\x94")
                                      << QString::fromUtf8("\u00E9\u00E9n \u20AC \u201Cx\u201D");
        QTest::newRow("undefined 1252 byte") << QByteArray("\x81\xFF") << QString(QChar(0x81)) + QChar(0xFF);
        QTest::newRow("cut utf-8 sequence") << QByteArray("ab\xC3") << QString::fromUtf8("ab\u00C3");
        QTest::newRow("overlong utf-8") << QByteArray("\xC0\xAF") << QString::fromUtf8("\u00C0\u00AF");
    }

    void displayText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(DisplayText(std::string_view(bytes.constData(), bytes.size())), shown);
    }

    // The lines keep their bytes; the view learns of new lines once per turn of the event loop.
    void keepsBytesAndShowsThemInBatches() {
        QListView view;
        QtReportBox box;
        box.Attach(&view);
        QSignalSpy inserted(&box.Model(), &QAbstractItemModel::rowsInserted);
        box.AddString(std::string("caf\xE9\0x", 6));
        box.AddString("b");
        QCOMPARE(box.GetCount(), 2L);
        QCOMPARE(box.GetText(0), std::string("caf\xE9\0x", 6));
        QCOMPARE(box.Model().rowCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(box.Model().rowCount(), 2);
        QCOMPARE(box.Model().index(1).data().toString(), QStringLiteral("b"));
        box.ResetContent();
        QCOMPARE(box.GetCount(), 0L);
        QCOMPARE(box.Model().rowCount(), 0);
    }

    void takesAMillionLines() {
        QListView view;
        view.setUniformItemSizes(true);
        view.resize(400, 200);
        view.show();
        QtReportBox box;
        box.Attach(&view);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 1'000'000; ++i) box.AddString("regel " + std::to_string(i));
        QCoreApplication::processEvents();
        view.scrollToBottom();
        QCoreApplication::processEvents();
        qInfo() << "a million lines added and shown in" << timer.elapsed() << "ms";
        QCOMPARE(box.Model().rowCount(), 1'000'000);
        QCOMPARE(box.GetText(999'999), std::string("regel 999999"));
    }

    // Every line keeps its bytes: empty ones, lines longer than a block of the store, a zero
    // byte, and more lines than one table of line ends holds; taken one by one and in batches.
    void storeKeepsEveryLine() {
        std::vector<std::string> lines{"", std::string(200'000, 'x'), std::string(1, '\0')};
        for (int i = 0; i < 150'000; ++i) lines.push_back(i % 5 == 0 ? "" : std::to_string(i) + "caf\xE9");
        lines.push_back(std::string(70 << 20, 'y'));
        lines.push_back("na");
        ReportStore store;
        const size_t half = lines.size() / 2;
        for (size_t i = 0; i < half; ++i) store.Append(lines[i]);
        const std::vector<std::string_view> rest(lines.begin() + static_cast<long>(half), lines.end());
        store.Append(rest);
        QCOMPARE(store.Count(), static_cast<std::int64_t>(lines.size()));
        for (size_t i = 0; i < lines.size(); ++i)
            QVERIFY2(store.Line(static_cast<std::int64_t>(i)) == lines[i], qPrintable(QString::number(i)));
    }

    // A copy of the report stays as it was taken while the box is emptied and filled anew; the
    // clipboard gives it as shown, a line feed after every line.
    void copyKeepsTheReportAsItWasTaken() {
        QtReportBox box;
        for (const char* line : {"caf\xE9", "", "\xC3\xA9\xC3\xA9n", "a\tb"}) box.AddString(line);
        std::unique_ptr<QMimeData> copy = box.Model().ClipboardData();
        box.ResetContent();
        box.AddString("nieuw verslag");
        const QString expected = QString::fromUtf8("caf\u00E9\n\n\u00E9\u00E9n\na\tb\n");
        QCOMPARE(copy->text(), expected);
        QtDialogServices().SetClipboard(std::move(copy));
        QCOMPARE(QApplication::clipboard()->text(), expected);
        QCOMPARE(QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")), expected.toUtf8());
    }

    // Ten million lines of nine bytes, shown in the report's view, take about their own size and
    // eight bytes a line (a string a line and a list view's layout took five times that), and
    // the view shows the last one at once. "Kopieer" holds them without a copy until pasted.
    void holdsTenMillionLinesCompactly() {
        constexpr int kLines = 10'000'000;
        ReportView view;
        view.resize(400, 200);
        view.show();
        QtReportBox box;
        box.Attach(&view);
        const long long before = ResidentBytes();
        AddNumberedLines(box, kLines);
        QCoreApplication::processEvents();
        view.scrollToBottom();
        view.grab();
        const long long grown = ResidentBytes() - before;
        qInfo() << "ten million lines of 9 bytes:" << grown / kLines << "bytes a line";
        QVERIFY2(grown < kLines * 24LL, qPrintable(QString::number(grown)));
        const QModelIndex last = box.Model().index(kLines - 1);
        QCOMPARE(last.data().toString(), QStringLiteral("009999999"));
        QVERIFY(view.viewport()->rect().contains(view.visualRect(last)));
        QCOMPARE(view.indexAt(view.visualRect(last).center()), last);

        const long long beforeCopy = ResidentBytes();
        std::unique_ptr<QMimeData> copy = box.Model().ClipboardData();
        box.ResetContent();
        QVERIFY(ResidentBytes() - beforeCopy < (1 << 20));
        const QByteArray text = copy->data(QStringLiteral("text/plain"));
        QCOMPARE(text.size(), kLines * 10LL);
        QVERIFY(text.endsWith("009999998\n009999999\n"));
    }

    void progressBarShowsEachPosition() {
        QProgressBar bar;
        bar.show();
        QtProgressBar progress;
        progress.Attach(&bar);
        for (const int pos : {0, 37, 100}) {
            progress.SetPos(pos);
            QCOMPARE(bar.value(), pos);
        }
    }
};

}  // namespace ft::test

QTEST_MAIN(ft::test::ReportBoxTest)
#include "reportbox_test.moc"
