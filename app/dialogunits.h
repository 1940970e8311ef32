// Dialog units: template coordinates that scale with the dialog's font. A horizontal unit is a
// quarter of the font's average letter width, a vertical unit an eighth of its height. Each edge
// of a rectangle is converted on its own, so controls that touch in units touch in pixels.
#pragma once

#include <QFont>
#include <QRect>

namespace ft {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int cx, int cy) const;

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

private:
    int m_baseX;  // average letter width in pixels: four horizontal units
    int m_baseY;  // font height in pixels: eight vertical units
};

}  // namespace ft
