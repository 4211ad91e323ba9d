// SPDX-License-Identifier: GPL-3.0-or-later
// make-assets: draws the window's five pictures and the application icon; writes the icon as
// PNG files into the folder given as the first argument and the five pictures, packed, into the
// C++ source given as the second, the only form in which they are committed (the core's
// picture_data.cpp). Given a third folder, it writes the five pictures there as PNG files too,
// to look at and to compare. The output depends only on this code and the installed fonts
// (fixed seed for the scattered pixels), so it can be committed.
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "info_text.h"
#include "picture_pack.h"

namespace {

QRgb grey(int v) {
    return qRgb(v, v, v);
}

int roundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

void fillRect(QImage& img, int x0, int y0, int x1, int y1, QRgb colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            img.setPixel(x, y, colour);
}

QFont pictureFont(int pixelSize, bool bold, bool antialias) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

// A text line's coverage (0..255), cropped to its ink.
QImage textMask(const QString& text, const QFont& font) {
    const QFontMetricsF fm(font);
    const int pad = 8;
    QImage canvas(int(std::ceil(fm.horizontalAdvance(text))) + 2 * pad,
                  int(std::ceil(fm.height())) + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(pad, pad + fm.ascent()), text);
    }
    int left = canvas.width(), right = -1, top = canvas.height(), bottom = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QImage mask(right - left + 1, bottom - top + 1, QImage::Format_Grayscale8);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            mask.setPixel(x - left, y - top, qAlpha(canvas.pixel(x, y)) * 0x010101u);
    return mask;
}

int coverage(const QImage& mask, int x, int y) {
    return qGray(mask.pixel(x, y));
}

// Turns a text mask a quarter to the left, so that it reads from bottom to top.
QImage readingUpwards(const QImage& mask) {
    QImage out(mask.height(), mask.width(), QImage::Format_Grayscale8);
    for (int v = 0; v < mask.height(); ++v)
        for (int u = 0; u < mask.width(); ++u)
            out.setPixel(v, mask.width() - 1 - u, mask.pixel(u, v));
    return out;
}

// Lays a mask over the picture with its ink's top left corner at (left, top).
void paintMask(QImage& img, const QImage& mask, int left, int top, QColor colour) {
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const int a = coverage(mask, x, y);
            if (a == 0)
                continue;
            const QRgb under = img.pixel(left + x, top + y);
            auto mix = [a](int from, int to) { return (from * (255 - a) + to * a + 127) / 255; };
            img.setPixel(left + x, top + y,
                         qRgb(mix(qRed(under), colour.red()), mix(qGreen(under), colour.green()),
                              mix(qBlue(under), colour.blue())));
        }
}

// The font whose ink runs closest to the wanted length: the nearest pixel size, then the
// letters moved closer together or further apart by fractions of a pixel.
QFont fittedFont(const QString& text, int wantedLength) {
    const auto error = [&](const QFont& f) {
        return std::abs(textMask(text, f).width() - wantedLength);
    };
    QFont best = pictureFont(8, false, false);
    for (int px = 9; px <= 24; ++px) {
        const QFont f = pictureFont(px, false, false);
        if (error(f) < error(best))
            best = f;
    }
    const QFont sized = best;
    for (int step = -10; step <= 10; ++step) {
        QFont f = sized;
        f.setLetterSpacing(QFont::AbsoluteSpacing, step * 0.05);
        if (error(f) < error(best))
            best = f;
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Image1: the velocity diagram's clean background.

QImage drawDiagram() {
    const QRgb background = grey(195), black = qRgb(0, 0, 0);
    QImage img(488, 408, QImage::Format_RGB32);
    img.fill(background);

    // Velocity axis, columns 27-28, with an open arrowhead whose strokes end at x 22 and 33.
    fillRect(img, 27, 8, 28, 395, black);
    for (int y = 8; y <= 22; ++y) {
        const int off = roundHalfUp((y - 8) * 5.0 / 14.0);
        fillRect(img, 27 - off, y, 28 - off, y, black);
        fillRect(img, 27 + off, y, 28 + off, y, black);
    }
    // Time axis, rows 202-203, tip at x 474, arrowhead strokes ending in rows 198 and 207.
    fillRect(img, 22, 202, 474, 203, black);
    for (int x = 454; x <= 474; ++x) {
        const int off = roundHalfUp((474 - x) * 4.0 / 20.0);
        fillRect(img, x, 202 - off, x, 203 - off, black);
        fillRect(img, x, 202 + off, x, 203 + off, black);
    }

    // Both labels in one size, chosen so that the long one spans y 9..381.
    const QString velocity =
        QStringLiteral("Geschwindigkeit des Sterns in Richtung des Beobachters");
    const QFont font = fittedFont(velocity, 381 - 9 + 1);
    const QImage up = readingUpwards(textMask(velocity, font));
    paintMask(img, up, 7, 381 - up.height() + 1, Qt::black);
    const QImage zeit = textMask(QStringLiteral("Zeit"), font);
    paintMask(img, zeit, 453 - zeit.width() + 1, 209, Qt::black);

    fillRect(img, 0, 0, 487, 0, grey(254));
    fillRect(img, 0, 407, 487, 407, grey(254));
    fillRect(img, 0, 0, 0, 407, grey(254));
    fillRect(img, 487, 0, 487, 407, grey(254));

    // Single pixels one shade darker, each with plain background all around it.
    std::mt19937 random(20240611u);
    int placed = 0;
    while (placed < 900) {
        const int x = 1 + int(random() % 486u), y = 1 + int(random() % 406u);
        bool clear = true;
        for (int dy = -1; dy <= 1 && clear; ++dy)
            for (int dx = -1; dx <= 1 && clear; ++dx)
                clear = img.pixel(x + dx, y + dy) == background;
        if (clear) {
            img.setPixel(x, y, grey(194));
            ++placed;
        }
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Image2: the telescope, symmetric about column 168 except for its label.

QImage drawTelescope() {
    const QRgb outline = grey(191);
    QImage img(326, 100, QImage::Format_RGB32);
    img.fill(Qt::black);
    const auto inEllipse = [](int x, int y, double a, double b) {
        const double dx = (x - 168) / a, dy = (y - 8) / b;
        return dx * dx + dy * dy <= 1.0;
    };
    // Opening: ellipse over x 145..191, y 2..14, a 2-pixel rim around a mid-grey face.
    for (int y = 0; y <= 16; ++y)
        for (int x = 140; x <= 196; ++x) {
            if (inEllipse(x, y, 21.5, 4.5))
                img.setPixel(x, y, grey(128));
            else if (inEllipse(x, y, 23.5, 6.5))
                img.setPixel(x, y, outline);
        }
    // Sides from the rim's ends down and inwards to x 154 and 182 at y 94, open at the bottom.
    for (int y = 9; y <= 94; ++y) {
        const int x = roundHalfUp(145.0 + (y - 8) * 9.0 / 86.0);
        for (int c = x; c <= x + 1; ++c)
            if (!inEllipse(c, y, 23.5, 6.5)) {
                img.setPixel(c, y, outline);
                img.setPixel(336 - c, y, outline);
            }
    }
    const QString word = QStringLiteral("Fernrohr");
    const QImage up = readingUpwards(textMask(word, fittedFont(word, 94 - 29 + 1)));
    paintMask(img, up, 162, 94 - up.height() + 1, QColor(192, 192, 192));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Image3 and Image4: the turn arrows.

QImage drawTurnForward() {
    const QRgb light = grey(191);
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(Qt::black);
    // The turning axis: dashes of 12 with gaps of 6 in columns 60-63.
    for (int y = 6; y < 120; y += 18)
        fillRect(img, 60, y, 63, std::min(y + 11, 119), light);

    // The arc sweeps in front of the axis, so it is drawn after it. Its lowest point lies on
    // the axis' middle (x 62) with the stroke covering rows 80-83.
    const QPointF start(8.5, 55.0), bottom(62.0, 82.0), end(106.0, 66.0), tip(116.0, 60.5);
    const QPointF along = (tip - end) / std::hypot(tip.x() - end.x(), tip.y() - end.y());
    QPainterPath arc(start);
    arc.cubicTo(QPointF(10.0, 74.0), QPointF(36.0, 82.0), bottom);
    arc.cubicTo(QPointF(80.0, 82.0), end - along * 14.0, end);
    arc.lineTo(tip);
    QPainterPath head;
    const double angle = 38.0 * M_PI / 180.0, length = 13.0;
    for (double side : {-1.0, 1.0}) {
        const double c = std::cos(side * angle), s = std::sin(side * angle);
        const QPointF back(-along.x() * c + along.y() * s, -along.x() * s - along.y() * c);
        head.moveTo(tip + back * length);
        head.lineTo(tip);
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(light), 4.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arc);
    p.drawPath(head);
    return img;
}

// The backward arrow is the forward one mirrored about the axis' middle (x -> 123 - x).
QImage mirrorTurn(const QImage& forward) {
    QImage img(forward.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 4; x < img.width(); ++x)
            img.setPixel(x, y, forward.pixel(123 - x, y));
    return img;
}

// ---------------------------------------------------------------------------------------------
// Image5: the info page. Text is rendered at three times the horizontal resolution and each
// pixel's red, green and blue take one third, as an LCD's sub-pixels would.

constexpr int InfoWidth = 460, InfoHeight = 533, Sub = 3;
constexpr double TextLeft = 14.0, TextRight = 446.0;

using core::InfoParagraphs;
using core::InfoTitle;

struct Word {
    QString text;        // without hyphenation marks
    QVector<int> breaks; // positions in text where a hyphen may break it
    int underlined = 0;  // so many characters from the start are underlined
};

struct LineWord {
    QString text;
    int underlined = 0;
};

struct Line {
    QVector<LineWord> words;
    bool last = false; // the paragraph's last line, left-aligned
    int paragraph = 0;
};

QVector<Word> splitWords(const QString& paragraph) {
    QVector<Word> words;
    for (const QString& raw : paragraph.split(u' ', Qt::SkipEmptyParts)) {
        Word w;
        bool inBraces = false;
        for (QChar c : raw) {
            if (c == u'{' || c == u'}')
                inBraces = c == u'{';
            else if (c == QChar(0x00AD))
                w.breaks.push_back(int(w.text.size()));
            else
                w.text += c;
            if (inBraces && c != u'{')
                w.underlined = int(w.text.size());
        }
        words.push_back(w);
    }
    return words;
}

// Greedy filling of lines; a word that does not fit is hyphenated at its last fitting mark.
QVector<Line> layOut(const QFontMetricsF& fm, double width) {
    QVector<Line> lines;
    const double space = fm.horizontalAdvance(u' ');
    int paragraphIndex = 0;
    for (const std::string_view paragraph : InfoParagraphs) {
        QVector<Word> words =
            splitWords(QString::fromUtf8(paragraph.data(), qsizetype(paragraph.size())));
        Line line;
        line.paragraph = paragraphIndex;
        double used = 0;
        for (int i = 0; i < words.size(); ++i) {
            Word& w = words[i];
            const double gap = line.words.isEmpty() ? 0.0 : space;
            const double wide = fm.horizontalAdvance(w.text);
            // Word spaces may shrink by a fifth rather than leave a line loose.
            const double shrink = 0.2 * space * double(line.words.size());
            if (used + gap + wide <= width + shrink) {
                line.words.push_back({w.text, w.underlined});
                used += gap + wide;
                continue;
            }
            // A loose line takes the longest hyphenated head that still fits.
            const double looseLine = 24.0;
            for (int b = int(w.breaks.size()) - 1; b >= 0 && width - used > looseLine; --b) {
                const QString head = w.text.left(w.breaks[b]) + u'-';
                if (used + gap + fm.horizontalAdvance(head) <= width) {
                    // An underlined word stays underlined through its hyphen.
                    const int headUnderlined =
                        w.underlined >= w.breaks[b] ? int(head.size()) : w.underlined;
                    line.words.push_back({head, headUnderlined});
                    Word tail{w.text.mid(w.breaks[b]), {}, std::max(0, w.underlined - w.breaks[b])};
                    for (int k = b + 1; k < w.breaks.size(); ++k)
                        tail.breaks.push_back(w.breaks[k] - w.breaks[b]);
                    w = tail;
                    break;
                }
            }
            lines.push_back(line);
            line = Line{};
            line.paragraph = paragraphIndex;
            used = 0;
            --i; // place the word (or its tail) on the new line
        }
        line.last = true;
        lines.push_back(line);
        ++paragraphIndex;
    }
    return lines;
}

// Folds three horizontal coverage samples into each pixel's red, green and blue, through a
// small low-pass filter that keeps the colour fringes faint.
void foldSubPixels(const QImage& hi, QImage& out) {
    static const int weights[5] = {1, 2, 3, 2, 1};
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int k = -2; k <= 2; ++k) {
                    const int s = x * Sub + c + k;
                    if (s >= 0 && s < hi.width())
                        sum += weights[k + 2] * qAlpha(hi.pixel(s, y));
                }
                channel[c] = 255 - (sum + 4) / 9;
            }
            if (channel[0] != 255 || channel[1] != 255 || channel[2] != 255)
                out.setPixel(x, y, qRgb(channel[0], channel[1], channel[2]));
        }
}

QFont infoFont(int pixelSize, bool bold) {
    QFont font = pictureFont(pixelSize, bold, true);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

QImage drawInfo() {
    QImage hi(InfoWidth * Sub, InfoHeight, QImage::Format_ARGB32_Premultiplied);
    hi.fill(Qt::transparent);
    QPainter p(&hi);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    p.scale(Sub, 1.0);

    // Title: bold, centred, ink in rows 19 to 33.
    const QFont titleFont = infoFont(15, true);
    const QFontMetricsF titleMetrics(titleFont);
    const QString title = QString::fromUtf8(InfoTitle.data(), qsizetype(InfoTitle.size()));
    const QRectF titleInk = titleMetrics.tightBoundingRect(title);
    const bool debug = qEnvironmentVariableIsSet("MAKE_ASSETS_DEBUG");
    if (debug)
        QTextStream(stdout) << "info title: " << title << '\n';
    p.setFont(titleFont);
    p.drawText(QPointF((TextLeft + TextRight) / 2.0 - titleInk.center().x(), 19.0 - titleInk.top()),
               title);

    // Body: justified lines, the first line's ink starting at row 59, the last one's ending
    // at row 516; 18.5 pixels from line to line, the rest shared between the paragraphs.
    const QFont bodyFont = infoFont(16, false);
    const QFontMetricsF fm(bodyFont);
    const QVector<Line> lines = layOut(fm, TextRight - TextLeft);
    const double firstBaseline = 59.0 - fm.tightBoundingRect(QStringLiteral("Pl")).top();
    const double lastBaseline = 516.0 - fm.tightBoundingRect(QStringLiteral("g")).bottom() + 1.0;
    const int paragraphs = lines.isEmpty() ? 1 : lines.last().paragraph + 1;
    const double pitch = 18.5;
    const double paragraphGap =
        paragraphs > 1
            ? (lastBaseline - firstBaseline - pitch * (lines.size() - 1)) / (paragraphs - 1)
            : 0.0;
    p.setFont(bodyFont);
    const double space = fm.horizontalAdvance(u' ');
    const double underlineY = fm.underlinePos();
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const double baseline =
            std::round(firstBaseline + pitch * i + paragraphGap * line.paragraph);
        double natural = 0;
        for (const LineWord& w : line.words)
            natural += fm.horizontalAdvance(w.text);
        // For rewording the text, and for the test that reads it: each line with its paragraph
        // and the room its word spaces take up.
        if (debug) {
            QStringList words;
            for (const LineWord& w : line.words)
                words << w.text;
            QTextStream(stdout) << "info line " << line.paragraph << ' '
                                << QString::number(TextRight - TextLeft - natural, 'f', 1) << ": "
                                << words.join(u' ') << '\n';
        }
        const int gaps = int(line.words.size()) - 1;
        const double justified = gaps == 0 ? space : (TextRight - TextLeft - natural) / gaps;
        // A paragraph's last line keeps plain spaces, unless it fits only with shrunk ones.
        const double gap = line.last ? std::min(space, justified) : justified;
        double x = TextLeft;
        for (int k = 0; k < line.words.size(); ++k) {
            const LineWord& w = line.words[k];
            // Positions snap to the sub-pixel grid so that equal words look equal.
            const double snapped = std::round(x * Sub) / Sub;
            p.drawText(QPointF(snapped, baseline), w.text);
            const double wide = fm.horizontalAdvance(w.text);
            if (w.underlined > 0) {
                const bool whole = w.underlined == w.text.size();
                const bool joinNext =
                    whole && k + 1 < line.words.size() && line.words[k + 1].underlined > 0;
                const double to = snapped + fm.horizontalAdvance(w.text.left(w.underlined)) +
                                  (joinNext ? gap : 0.0);
                p.fillRect(QRectF(snapped, baseline + std::round(underlineY), to - snapped, 1.0),
                           Qt::black);
            }
            x += wide + gap;
        }
    }
    p.end();

    QImage out(InfoWidth, InfoHeight, QImage::Format_RGB32);
    out.fill(Qt::white);
    foldSubPixels(hi, out);
    // The etched rule under the title.
    fillRect(out, 15, 50, 444, 50, qRgb(172, 168, 153));
    fillRect(out, 15, 51, 444, 51, qRgb(241, 239, 226));

    QTextStream(stdout) << "info: " << lines.size() << " text lines\n";
    return out;
}

// ---------------------------------------------------------------------------------------------
// The icon: a tilted orbit, the star at its lower left, the planet at its top. Drawn in units
// of the 32-pixel icon and scaled, so every size is a drawing of its own.

QImage drawIcon(int size) {
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // The small icon keeps its few colours exact; the large ones are smoothed.
    p.setRenderHint(QPainter::Antialiasing, size > 32);
    p.scale(size / 32.0, size / 32.0);

    const QPointF centre(16.0, 16.5);
    const double a = 13.5, b = 6.0, tilt = -28.0 * M_PI / 180.0;
    const auto onOrbit = [&](double t) {
        const double x = a * std::cos(t), y = b * std::sin(t);
        return centre + QPointF(x * std::cos(tilt) - y * std::sin(tilt),
                                x * std::sin(tilt) + y * std::cos(tilt));
    };
    QPointF top = onOrbit(0.0);
    for (int i = 0; i < 3600; ++i) {
        const QPointF q = onOrbit(i * M_PI / 1800.0);
        if (q.y() < top.y())
            top = q;
    }
    p.save();
    p.translate(centre);
    p.rotate(tilt * 180.0 / M_PI);
    p.setPen(QPen(QColor(153, 153, 153), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0.0, 0.0), a, b);
    p.restore();

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QPointF(10.5, 20.5), 4.5, 4.5);
    p.setBrush(QColor(96, 132, 249));
    p.drawEllipse(top, 2.5, 2.5);
    return img;
}

bool save(const QImage& img, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    // 24-bit RGB, no alpha channel.
    if (!img.convertToFormat(QImage::Format_RGB888).save(path, "PNG")) {
        std::fprintf(stderr, "make-assets: cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

// ---------------------------------------------------------------------------------------------
// The pictures as the core's C++ source.

struct Picture {
    const char* name; // of its TPackedPicture in core::picture_data
    const char* file; // as a PNG file, written only on request
    QImage image;
};

core::TSurface surfaceOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    core::TSurface surface(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            surface.SetPixel(x, y, core::Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)));
        }
    return surface;
}

// Lines that fit the source's 100 columns, in pieces well below the 65536 characters that a
// compiler need accept in one literal.
constexpr int SourceLine = 93, PieceLines = 160;

bool writePictureSource(const QString& path, const std::vector<Picture>& pictures) {
    std::string source = "// SPDX-License-Identifier: GPL-3.0-or-later\n"
                         "// Generated by tools/make-assets (make assets) from the pictures it "
                         "draws; do not edit.\n"
                         "// Each picture's text is packed as picture_pack.h describes.\n"
                         "// clang-format off\n"
                         "#include \"picture_pack.h\"\n\n"
                         "namespace core::picture_data {\n";
    for (const Picture& picture : pictures) {
        const std::string text = core::PackPicture(surfaceOf(picture.image));
        const std::string pieces = std::string(picture.name) + "Text";
        source += "\nnamespace {\nconstexpr std::string_view " + pieces + "[] = {\n";
        for (std::size_t at = 0; at < text.size(); at += SourceLine) {
            source += "    \"" + text.substr(at, SourceLine) + '"';
            const bool pieceEnds = (at / SourceLine + 1) % PieceLines == 0;
            source += pieceEnds || at + SourceLine >= text.size() ? ",\n" : "\n";
        }
        source += "};\n} // namespace\nconst TPackedPicture " + std::string(picture.name) + "{" +
                  std::to_string(picture.image.width()) + ", " +
                  std::to_string(picture.image.height()) + ", " + pieces + "};\n";
    }
    source += "\n} // namespace core::picture_data\n";

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(source.data(), qint64(source.size())) != qint64(source.size()) ||
        !file.commit()) {
        std::fprintf(stderr, "make-assets: cannot write %s\n", qPrintable(path));
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need a platform, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make-assets ICON-FOLDER PICTURE-SOURCE [PICTURE-FOLDER]\n");
        return 2;
    }
    const auto folder = [](const char* path, QDir& dir) {
        dir.setPath(QString::fromLocal8Bit(path));
        if (dir.mkpath(QStringLiteral(".")))
            return true;
        std::fprintf(stderr, "make-assets: cannot create %s\n", path);
        return false;
    };
    QDir iconDir, pictureDir;
    if (!folder(argv[1], iconDir) || (argc == 4 && !folder(argv[3], pictureDir)))
        return 1;
    const QImage forward = drawTurnForward();
    const std::vector<Picture> pictures{{"Diagram", "diagram.png", drawDiagram()},
                                        {"Telescope", "telescope.png", drawTelescope()},
                                        {"TurnForward", "turn_forward.png", forward},
                                        {"TurnBackward", "turn_backward.png", mirrorTurn(forward)},
                                        {"Info", "info.png", drawInfo()}};
    bool ok = writePictureSource(QString::fromLocal8Bit(argv[2]), pictures);
    if (argc == 4)
        for (const Picture& picture : pictures)
            ok = save(picture.image, pictureDir, QString::fromLatin1(picture.file)) && ok;
    ok = save(drawIcon(32), iconDir, QStringLiteral("icon.png")) && ok;
    for (int size : {48, 64, 128, 256})
        ok = save(drawIcon(size), iconDir, QStringLiteral("icon-%1.png").arg(size)) && ok;
    return ok ? 0 : 1;
}
