// Paints res/filetools-16.png, -32.png and -48.png: the picture of res/filetools.svg, drawn
// with QPainter, since the machines have no SVG renderer. Run it again after changing the SVG:
//   g++ -std=c++20 -fPIC scripts/makeicons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/makeicons
//   QT_QPA_PLATFORM=offscreen /tmp/makeicons res
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

void PaintIcon(QPainter& p) {
    const QColor blue("#2b5797");
    const QColor orange("#e07b00");
    QPen outline(blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    QPainterPath sheet;
    sheet.moveTo(8, 4);
    sheet.lineTo(32, 4);
    sheet.lineTo(40, 12);
    sheet.lineTo(40, 44);
    sheet.lineTo(8, 44);
    sheet.closeSubpath();
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawPath(sheet);

    QPainterPath fold;
    fold.moveTo(32, 4);
    fold.lineTo(32, 12);
    fold.lineTo(40, 12);
    fold.closeSubpath();
    p.setBrush(QColor("#c9d9ef"));
    p.drawPath(fold);

    p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
    const int ends[] = {20, 24, 28, 32};
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(14, 17 + 6 * i), QPointF(ends[i], 17 + 6 * i));

    p.setPen(QPen(orange, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 20), QPointF(36, 37));
    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    const QPointF head[] = {{32.5, 34}, {36, 39.5}, {39.5, 34}};
    p.drawPolygon(head, 3);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("res");
    for (const int size : {16, 32, 48}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 48.0, size / 48.0);
        PaintIcon(p);
        p.end();
        if (!image.save(QStringLiteral("%1/filetools-%2.png").arg(folder).arg(size))) return 1;
    }
    return 0;
}
