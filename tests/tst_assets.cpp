// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pictures and the icon as the program has them: the icons from its resources, the
// pictures from the core's packed pixels (which tests/core checks without Qt) through
// PictureImage; their sizes, the icon's drawing, and the pictures handed to Qt pixel for pixel.
// That the packed pictures are make-assets' drawing is tst_texts' check.
#include <QtTest>

#include <QImage>
#include <QSet>

#include <algorithm>
#include <functional>

#include "picture_image.h"
#include "picture_rows.h"
#include "pictures.h"
#include "resources.h"

namespace {

using Pixel = std::function<bool(QRgb)>;

QRgb grey(int v) {
    return qRgb(v, v, v);
}

// A picture as the program shows it: a resource path (":/...") or the name of a core picture.
QImage Shown(const QString& source) {
    if (source.startsWith(u':'))
        return QImage(source);
    const core::TSurface* surface = core::PictureNamed(source.toStdString());
    return surface != nullptr ? PictureImage(*surface) : QImage();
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

    void pictureImageIsTheCorePixels_data();
    void pictureImageIsTheCorePixels();

    void icon_data();
    void icon();
};

void TestAssets::pictures_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QSize>("size");
    QTest::newRow("diagram") << QStringLiteral("diagram") << QSize(488, 408);
    QTest::newRow("telescope") << QStringLiteral("telescope") << QSize(326, 100);
    QTest::newRow("turn forward") << QStringLiteral("turn_forward") << QSize(120, 120);
    QTest::newRow("turn backward") << QStringLiteral("turn_backward") << QSize(120, 120);
    QTest::newRow("info") << QStringLiteral("info") << QSize(460, 533);
    QTest::newRow("icon") << Pictures::Icon << QSize(32, 32);
    QTest::newRow("icon 48") << Pictures::Icon48 << QSize(48, 48);
    QTest::newRow("icon 64") << Pictures::Icon64 << QSize(64, 64);
    QTest::newRow("icon 128") << Pictures::Icon128 << QSize(128, 128);
    QTest::newRow("icon 256") << Pictures::Icon256 << QSize(256, 256);
}

// Each picture is there under its name, at its size, and opaque.
void TestAssets::pictures() {
    QFETCH(QString, source);
    QFETCH(QSize, size);
    const QImage img = Shown(source);
    QVERIFY2(!img.isNull(), qPrintable(source));
    QCOMPARE(img.size(), size);
    QVERIFY(!img.hasAlphaChannel());
}

void TestAssets::pictureImageIsTheCorePixels_data() {
    support::AddPictureRows();
}

// PictureImage hands the core's pictures to Qt pixel for pixel, as a copy of its own, so that
// the window shows the very pixels the core holds.
void TestAssets::pictureImageIsTheCorePixels() {
    QFETCH(QString, name);
    const core::TSurface* surface = core::PictureNamed(name.toStdString());
    QVERIFY(surface != nullptr);
    const QImage image = PictureImage(*surface);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QVERIFY(image.constBits() != reinterpret_cast<const uchar*>(surface->Pixels().data()));
    QCOMPARE(image.size(), QSize(surface->Width(), surface->Height()));
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x)
            if (image.pixel(x, y) != surface->Pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("at %1,%2: %3, the core's %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(rgb(image.pixel(x, y)), rgb(surface->Pixel(x, y)))));
    QVERIFY(PictureImage(core::TSurface()).isNull());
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
