// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pictures and the icon, as the program loads them from its resources: sizes,
// and the pixels that the diagram, the scene and the info page rely on.
#include <QtTest>

#include <QImage>
#include <QSet>

#include <algorithm>
#include <functional>

#include "pictures.h"

namespace {

using Pixel = std::function<bool(QRgb)>;

QRgb grey(int v) {
    return qRgb(v, v, v);
}

QImage load(const char* path) {
    QImage img(QString::fromLatin1(path));
    return img.convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels inside region that satisfy is.
QRect box(const QImage& img, const QRect& region, const Pixel& is) {
    QRect found;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (is(img.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

int count(const QImage& img, const QRect& region, const Pixel& is) {
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            n += is(img.pixel(x, y)) ? 1 : 0;
    return n;
}

QSet<QRgb> colours(const QImage& img) {
    QSet<QRgb> set;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            set.insert(img.pixel(x, y));
    return set;
}

QString rgb(QRgb c) {
    return QStringLiteral("(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

void compareBox(const QRect& actual, const QRect& expected, int tolerance) {
    const QString message = QStringLiteral("ink from (%1,%2) to (%3,%4), expected about (%5,%6) "
                                           "to (%7,%8)")
                                .arg(actual.left())
                                .arg(actual.top())
                                .arg(actual.right())
                                .arg(actual.bottom())
                                .arg(expected.left())
                                .arg(expected.top())
                                .arg(expected.right())
                                .arg(expected.bottom());
    QVERIFY2(!actual.isNull(), qPrintable(message));
    QVERIFY2(std::abs(actual.left() - expected.left()) <= tolerance &&
                 std::abs(actual.top() - expected.top()) <= tolerance &&
                 std::abs(actual.right() - expected.right()) <= tolerance &&
                 std::abs(actual.bottom() - expected.bottom()) <= tolerance,
             qPrintable(message));
}

bool isDiagramBackground(QRgb c) {
    return c == grey(195) || c == grey(194);
}
bool isBlack(QRgb c) {
    return (c & 0xffffffu) == 0;
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitPictures(); }

    void pictures_data();
    void pictures();

    void diagramFrameAndBackground();
    void diagramAxes();
    void diagramArrowheads_data();
    void diagramArrowheads();
    void diagramLabels_data();
    void diagramLabels();
    void diagramVelocityLabelReadsUpwards();

    void telescopeColoursAndSymmetry();
    void telescopeShape_data();
    void telescopeShape();
    void telescopeSidesAndLabel();

    void turnArrowsMirror();
    void turnAxisAndArc();

    void infoTitleAndRule();
    void infoTextLines();

    void icon_data();
    void icon();
};

void TestAssets::pictures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("diagram") << Pictures::Diagram << QSize(488, 408);
    QTest::newRow("telescope") << Pictures::Telescope << QSize(326, 100);
    QTest::newRow("turn forward") << Pictures::TurnForward << QSize(120, 120);
    QTest::newRow("turn backward") << Pictures::TurnBackward << QSize(120, 120);
    QTest::newRow("info") << Pictures::Info << QSize(460, 533);
    QTest::newRow("icon") << Pictures::Icon << QSize(32, 32);
    QTest::newRow("icon 48") << Pictures::Icon48 << QSize(48, 48);
    QTest::newRow("icon 64") << Pictures::Icon64 << QSize(64, 64);
    QTest::newRow("icon 128") << Pictures::Icon128 << QSize(128, 128);
    QTest::newRow("icon 256") << Pictures::Icon256 << QSize(256, 256);
}

// Each picture is there under its name, at its size, and opaque.
void TestAssets::pictures() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage img(path);
    QVERIFY2(!img.isNull(), qPrintable(path));
    QCOMPARE(img.size(), size);
    QVERIFY(!img.hasAlphaChannel());
}

void TestAssets::diagramFrameAndBackground() {
    const QImage img = load(Pictures::Diagram);
    // Aliased drawing: only the frame, the background's two shades and black.
    const QSet<QRgb> expected{grey(254), grey(195), grey(194), qRgb(0, 0, 0)};
    for (QRgb c : colours(img))
        QVERIFY2(expected.contains(c), qPrintable(rgb(c)));

    for (int y = 0; y < 408; ++y)
        for (int x = 0; x < 488; ++x) {
            const bool edge = x == 0 || x == 487 || y == 0 || y == 407;
            QCOMPARE(img.pixel(x, y) == grey(254), edge);
        }

    // The darker pixels are single and lie on plain background, away from all drawing.
    int darker = 0;
    for (int y = 1; y < 407; ++y)
        for (int x = 1; x < 487; ++x) {
            if (img.pixel(x, y) != grey(194))
                continue;
            ++darker;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0)
                        QVERIFY2(img.pixel(x + dx, y + dy) == grey(195),
                                 qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    QVERIFY2(darker >= 800 && darker <= 1000, qPrintable(QString::number(darker)));
}

// The plotting starts at (27, 202) and relies on these exact pixels.
void TestAssets::diagramAxes() {
    const QImage img = load(Pictures::Diagram);
    for (int y = 8; y <= 395; ++y) {
        QVERIFY(isBlack(img.pixel(27, y)));
        QVERIFY(isBlack(img.pixel(28, y)));
    }
    for (int x = 22; x <= 474; ++x) {
        QVERIFY(isBlack(img.pixel(x, 202)));
        QVERIFY(isBlack(img.pixel(x, 203)));
    }
    // Both axes are exactly two pixels wide and end where they should: nothing touches them
    // away from the arrowheads and the crossing.
    for (int y = 24; y <= 395; ++y) {
        if (y >= 201 && y <= 204)
            continue;
        QVERIFY2(isDiagramBackground(img.pixel(26, y)), qPrintable(QString::number(y)));
        QVERIFY2(isDiagramBackground(img.pixel(29, y)), qPrintable(QString::number(y)));
    }
    for (int x = 30; x <= 452; ++x) {
        QVERIFY2(isDiagramBackground(img.pixel(x, 201)), qPrintable(QString::number(x)));
        QVERIFY2(isDiagramBackground(img.pixel(x, 204)), qPrintable(QString::number(x)));
    }
    for (const QPoint& p : {QPoint(27, 396), QPoint(28, 396), QPoint(21, 202), QPoint(21, 203)})
        QVERIFY2(isDiagramBackground(img.pixel(p)),
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void TestAssets::diagramArrowheads_data() {
    QTest::addColumn<QPoint>("point");
    // true: black within one pixel of the point; false: the point is background.
    QTest::addColumn<bool>("black");
    QTest::newRow("velocity, left stroke end") << QPoint(22, 21) << true;
    QTest::newRow("velocity, right stroke end") << QPoint(32, 21) << true;
    QTest::newRow("velocity, open left of the axis") << QPoint(25, 21) << false;
    QTest::newRow("velocity, open right of the axis") << QPoint(30, 21) << false;
    QTest::newRow("velocity, nothing above the tip") << QPoint(27, 7) << false;
    QTest::newRow("velocity, strokes end") << QPoint(21, 25) << false;
    QTest::newRow("time, upper stroke end") << QPoint(454, 198) << true;
    QTest::newRow("time, lower stroke end") << QPoint(454, 207) << true;
    QTest::newRow("time, open above the axis") << QPoint(455, 200) << false;
    QTest::newRow("time, open below the axis") << QPoint(455, 205) << false;
    QTest::newRow("time, nothing beyond the tip") << QPoint(475, 202) << false;
    QTest::newRow("time, strokes end") << QPoint(450, 197) << false;
}

void TestAssets::diagramArrowheads() {
    QFETCH(QPoint, point);
    QFETCH(bool, black);
    const QImage img = load(Pictures::Diagram);
    if (black)
        QVERIFY(count(img, QRect(point - QPoint(1, 1), QSize(3, 3)), isBlack) > 0);
    else
        QVERIFY(isDiagramBackground(img.pixel(point)));
}

void TestAssets::diagramLabels_data() {
    QTest::addColumn<QRect>("region"); // where the label's ink is searched
    QTest::addColumn<QRect>("ink");
    // Left of the velocity axis' arrowhead, inside the frame.
    QTest::newRow("velocity") << QRect(QPoint(1, 1), QPoint(21, 406))
                              << QRect(QPoint(7, 9), QPoint(20, 381));
    // Everything right of the velocity axis below the time axis' arrowhead.
    QTest::newRow("Zeit") << QRect(QPoint(30, 208), QPoint(486, 406))
                          << QRect(QPoint(430, 209), QPoint(453, 219));
}

void TestAssets::diagramLabels() {
    QFETCH(QRect, region);
    QFETCH(QRect, ink);
    compareBox(box(load(Pictures::Diagram), region, isBlack), ink, 2);
}

// Turned to read upwards, the letters' tops face left: the ascenders (G, h, d, k, t, S, R, B,
// b) lie in the leftmost columns, the descenders of the two g in the rightmost.
void TestAssets::diagramVelocityLabelReadsUpwards() {
    const QImage img = load(Pictures::Diagram);
    const QRect ink = box(img, QRect(QPoint(1, 1), QPoint(21, 406)), isBlack);
    QVERIFY(ink.width() > 6);
    const int tops = count(img, QRect(ink.left(), ink.top(), 3, ink.height()), isBlack);
    const int tails = count(img, QRect(ink.right() - 2, ink.top(), 3, ink.height()), isBlack);
    QVERIFY2(tops > 2 * tails, qPrintable(QStringLiteral("%1 / %2").arg(tops).arg(tails)));
}

void TestAssets::telescopeColoursAndSymmetry() {
    const QImage img = load(Pictures::Telescope);
    const QSet<QRgb> expected{grey(0), grey(128), grey(191), grey(192)};
    for (QRgb c : colours(img))
        QVERIFY2(expected.contains(c), qPrintable(rgb(c)));
    // Mirror-symmetric about column 168, the label (and its mirror image) left out.
    for (int y = 0; y < 100; ++y)
        for (int x = 168 - 157; x < 168; ++x) {
            const int m = 336 - x;
            if (m >= 160 && m <= 176)
                continue;
            QVERIFY2(img.pixel(x, y) == img.pixel(m, y),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
}

void TestAssets::telescopeShape_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("value");
    QTest::newRow("face, centre") << QPoint(168, 8) << 128;
    QTest::newRow("face, left") << QPoint(148, 8) << 128;
    QTest::newRow("rim, top") << QPoint(168, 2) << 191;
    QTest::newRow("rim, bottom") << QPoint(168, 14) << 191;
    QTest::newRow("rim, left end") << QPoint(145, 8) << 191;
    QTest::newRow("rim, right end") << QPoint(191, 8) << 191;
    QTest::newRow("above the rim") << QPoint(168, 1) << 0;
    QTest::newRow("inside the tube") << QPoint(168, 16) << 0;
    QTest::newRow("left of the rim") << QPoint(144, 8) << 0;
    QTest::newRow("right of the rim") << QPoint(192, 8) << 0;
}

void TestAssets::telescopeShape() {
    QFETCH(QPoint, point);
    QFETCH(int, value);
    QCOMPARE(rgb(load(Pictures::Telescope).pixel(point)), rgb(grey(value)));
}

void TestAssets::telescopeSidesAndLabel() {
    const QImage img = load(Pictures::Telescope);
    const auto isOutline = [](QRgb c) { return c == grey(191); };
    // Each row of the tube has its two sides, closing in towards x 154 and 182 at row 94.
    for (int y = 20; y <= 94; ++y) {
        const QRect left = box(img, QRect(QPoint(0, y), QPoint(167, y)), isOutline);
        const QRect right = box(img, QRect(QPoint(169, y), QPoint(325, y)), isOutline);
        QVERIFY2(!left.isNull() && !right.isNull(), qPrintable(QString::number(y)));
        QVERIFY(left.left() >= 145 && left.right() <= 156);
        QVERIFY(right.left() >= 180 && right.right() <= 191);
    }
    QVERIFY(box(img, QRect(QPoint(0, 94), QPoint(167, 94)), isOutline).left() >= 153);
    QVERIFY(box(img, QRect(QPoint(169, 94), QPoint(325, 94)), isOutline).right() <= 183);
    // Open at the bottom, and nothing below the tube.
    QCOMPARE(count(img, QRect(157, 94, 23, 1), isOutline), 0);
    QCOMPARE(count(img, QRect(0, 95, 326, 5), [](QRgb c) { return !isBlack(c); }), 0);

    const auto isLabel = [](QRgb c) { return c == grey(192); };
    const QRect ink = box(img, img.rect(), isLabel);
    compareBox(ink, QRect(QPoint(162, 29), QPoint(173, 94)), 1);
    // Read upwards, the letters stand on the right: the baseline's columns carry every letter,
    // the leftmost ones only the ascenders of F and h.
    const int tops = count(img, QRect(ink.left(), ink.top(), 3, ink.height()), isLabel);
    const int feet = count(img, QRect(ink.right() - 2, ink.top(), 3, ink.height()), isLabel);
    QVERIFY2(feet > tops, qPrintable(QStringLiteral("%1 / %2").arg(tops).arg(feet)));
}

// The backward arrow is the forward one mirrored about the middle of the dashed axis.
void TestAssets::turnArrowsMirror() {
    const QImage forward = load(Pictures::TurnForward);
    const QImage backward = load(Pictures::TurnBackward);
    for (const QImage& img : {forward, backward}) {
        for (QRgb c : colours(img))
            QVERIFY2(c == grey(0) || c == grey(191), qPrintable(rgb(c)));
        QCOMPARE(count(img, QRect(0, 0, 4, 120), isBlack), 4 * 120);
    }
    for (int y = 0; y < 120; ++y)
        for (int x = 4; x < 120; ++x)
            QVERIFY2(backward.pixel(x, y) == forward.pixel(123 - x, y),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestAssets::turnAxisAndArc() {
    const QImage img = load(Pictures::TurnForward);
    const auto lit = [](QRgb c) { return c == grey(191); };
    // The axis: dashes of about 12 with gaps of about 6, from row 6 to the bottom edge.
    for (int x = 60; x <= 63; ++x) {
        QVector<QPair<int, int>> dashes; // first and last row
        for (int y = 0; y < 120; ++y)
            if (lit(img.pixel(x, y))) {
                if (dashes.isEmpty() || dashes.last().second != y - 1)
                    dashes.push_back({y, y});
                else
                    dashes.last().second = y;
            }
        QVERIFY(dashes.size() >= 6);
        QCOMPARE(dashes.first().first, 6);
        QCOMPARE(dashes.last().second, 119);
        for (int i = 0; i + 1 < dashes.size(); ++i) {
            const int length = dashes[i].second - dashes[i].first + 1;
            const int gap = dashes[i + 1].first - dashes[i].second - 1;
            QVERIFY2(length >= 10 && length <= 14, qPrintable(QString::number(length)));
            QVERIFY2(gap >= 4 && gap <= 8, qPrintable(QString::number(gap)));
        }
    }
    // Beside the axis only the arc's lowest part, rows 80 to 83.
    for (int x : {59, 64})
        for (int y = 0; y < 120; ++y)
            QCOMPARE(lit(img.pixel(x, y)), y >= 80 && y <= 83);
    // The arc starts at the upper left and ends in the arrowhead's tip at the right.
    const QRect all = box(img, img.rect(), lit);
    QVERIFY2(all.left() >= 4 && all.left() <= 8, qPrintable(QString::number(all.left())));
    QVERIFY2(all.right() >= 115, qPrintable(QString::number(all.right())));
    QVERIFY(count(img, QRect(6, 53, 5, 5), lit) > 0);
    const QRect tip = box(img, QRect(all.right(), 0, 1, 120), lit);
    QVERIFY2(tip.top() >= 56 && tip.bottom() <= 64, qPrintable(QString::number(tip.top())));
}

void TestAssets::infoTitleAndRule() {
    const QImage img = load(Pictures::Info);
    for (int x = 0; x < 460; ++x) {
        const bool rule = x >= 15 && x <= 444;
        QCOMPARE(rgb(img.pixel(x, 50)), rgb(rule ? qRgb(172, 168, 153) : qRgb(255, 255, 255)));
        QCOMPARE(rgb(img.pixel(x, 51)), rgb(rule ? qRgb(241, 239, 226) : qRgb(255, 255, 255)));
    }
    const auto ink = [](QRgb c) { return (c & 0xffffffu) != 0xffffffu; };
    QCOMPARE(count(img, QRect(0, 36, 460, 14), ink), 0);
    QCOMPARE(count(img, QRect(0, 52, 460, 6), ink), 0);
    const QRect title = box(img, QRect(0, 0, 460, 50), ink);
    QVERIFY2(std::abs(title.top() - 19) <= 1 && std::abs(title.bottom() - 33) <= 1,
             qPrintable(QStringLiteral("%1..%2").arg(title.top()).arg(title.bottom())));
    const int twiceCentre = title.left() + title.right();
    QVERIFY2(std::abs(twiceCentre - 459) <= 4, qPrintable(QString::number(twiceCentre)));
}

void TestAssets::infoTextLines() {
    const QImage img = load(Pictures::Info);
    const auto ink = [](QRgb c) { return (c & 0xffffffu) != 0xffffffu; };
    // Lines of text are bands of rows with ink, parted by white rows.
    QVector<QRect> lines;
    for (int y = 52; y < 533; ++y) {
        const QRect row = box(img, QRect(0, y, 460, 1), ink);
        if (row.isNull())
            continue;
        if (lines.isEmpty() || lines.last().bottom() != y - 1)
            lines.push_back(row);
        else
            lines.last() |= row;
    }
    QCOMPARE(lines.size(), 24);
    QVERIFY2(std::abs(lines.first().top() - 59) <= 1, qPrintable(QString::number(lines[0].top())));
    QVERIFY2(std::abs(lines.last().bottom() - 516) <= 1,
             qPrintable(QString::number(lines.last().bottom())));
    // Justified between x 14 and 445; only the four paragraphs' last lines end short.
    int shortLines = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QRect& line = lines[i];
        QVERIFY2(line.left() >= 13 && line.left() <= 16 && line.right() <= 446,
                 qPrintable(
                     QStringLiteral("line %1: %2..%3").arg(i).arg(line.left()).arg(line.right())));
        if (line.right() < 441)
            ++shortLines;
        else
            QVERIFY2(line.right() >= 443, qPrintable(QString::number(line.right())));
        if (i > 0) {
            const int pitch = line.top() - lines[i - 1].top();
            QVERIFY2(pitch >= 16 && pitch <= 28, qPrintable(QString::number(pitch)));
        }
    }
    QCOMPARE(shortLines, 4);
    QVERIFY(lines.last().right() < 441);

    // Sub-pixel smoothing leaves coloured fringes; the underlined words leave one long dark
    // run in one row.
    QVERIFY(count(img, QRect(0, 59, 460, 458),
                  [](QRgb c) { return std::abs(qRed(c) - qBlue(c)) > 40; }) > 100);
    int underlineRows = 0;
    for (int y = 59; y <= 516; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < 460; ++x) {
            run = qGray(img.pixel(x, y)) < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        underlineRows += longest >= 100 ? 1 : 0;
    }
    QCOMPARE(underlineRows, 1);
}

void TestAssets::icon_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("32") << Pictures::Icon << 32;
    QTest::newRow("48") << Pictures::Icon48 << 48;
    QTest::newRow("64") << Pictures::Icon64 << 64;
    QTest::newRow("128") << Pictures::Icon128 << 128;
    QTest::newRow("256") << Pictures::Icon256 << 256;
}

void TestAssets::icon() {
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage img = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(img.size(), QSize(size, size));
    const double unit = size / 32.0;
    const auto near = [](int actual, double expected) {
        return std::abs(actual - expected) <= 1.0 + 0.08 * expected;
    };
    for (const QPoint& corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QVERIFY(isBlack(img.pixel(corner)));

    const QRect star = box(img, img.rect(), [](QRgb c) { return c == qRgb(255, 255, 0); });
    const QRect planet = box(img, img.rect(), [](QRgb c) { return c == qRgb(96, 132, 249); });
    const QRect orbit = box(img, img.rect(), [](QRgb c) { return c == grey(153); });
    QVERIFY(!star.isNull() && !planet.isNull() && !orbit.isNull());
    QVERIFY2(near(star.width(), 9 * unit) && near(star.height(), 9 * unit),
             qPrintable(QStringLiteral("%1x%2").arg(star.width()).arg(star.height())));
    QVERIFY2(near(planet.width(), 5 * unit) && near(planet.height(), 5 * unit),
             qPrintable(QStringLiteral("%1x%2").arg(planet.width()).arg(planet.height())));
    // A tilted orbit, wider than high, the star at its lower left, the planet at its top.
    QVERIFY(orbit.width() >= 0.7 * size && orbit.width() > orbit.height());
    QVERIFY(star.center().x() < size / 2 && star.center().y() > size / 2);
    QVERIFY(planet.center().y() < size / 2);
    QVERIFY(planet.center().y() <= orbit.top() + 3 * unit);
    // The 32 icon keeps its four colours exact; the larger ones are smoothed, which an
    // enlarged copy of it would not be.
    const QSet<QRgb> exact{grey(0), grey(153), qRgb(255, 255, 0), qRgb(96, 132, 249)};
    int shades = 0;
    for (QRgb c : colours(img))
        shades += exact.contains(c) ? 0 : 1;
    if (size == 32)
        QCOMPARE(shades, 0);
    else
        QVERIFY2(shades >= 20, qPrintable(QString::number(shades)));
    // Drawn at its own size rather than enlarged: some aligned unit-sized block is not of
    // one colour.
    if (size > 32 && size % 32 == 0) {
        const int block = size / 32;
        bool mixed = false;
        for (int y = 0; y < size && !mixed; y += block)
            for (int x = 0; x < size && !mixed; x += block)
                for (int k = 0; k < block * block && !mixed; ++k)
                    mixed = img.pixel(x + k % block, y + k / block) != img.pixel(x, y);
        QVERIFY(mixed);
    }
}

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
