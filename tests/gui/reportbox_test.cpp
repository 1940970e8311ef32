// The Qt side of the framework operations: the report box keeps bytes and shows them as UTF-8
// or Windows-1252, takes a million lines in batches; the progress bar shows each position.
#include <QElapsedTimer>
#include <QListView>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include "app/qtprogressbar.h"
#include "app/qtreportbox.h"
#include "app/textconvert.h"

namespace ft::test {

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
