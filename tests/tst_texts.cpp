// SPDX-License-Identifier: GPL-3.0-or-later
// The texts a teacher reads beside the controls: the info page as make-assets lays it out
// (the committed pictures must be that tool's drawing), and the German description that
// software centres show.
#include "info_text.h"
#include "main_window.h"
#include "picture_image.h"
#include "picture_rows.h"
#include "pictures.h"
#include "resources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

QString sourceFile(const char* path) {
    return QStringLiteral(STERNPENDEL_SOURCE_DIR "/") + QLatin1String(path);
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void committedPicturesAreTheToolsDrawing();
    void corePixelsAreTheToolsDrawing_data();
    void corePixelsAreTheToolsDrawing();
    void infoTitleNamesTheMethodAsTheCaption();
    void infoText_data();
    void infoText();
    void spokenInfoTextIsTheLettered();
    void germanDescription_data();
    void germanDescription();

private:
    QTemporaryDir Drawn;         // the icons and picture_data.cpp as the tool writes them
    QTemporaryDir DrawnPictures; // the window's pictures as PNG files
    QString InfoTitle;
    QStringList InfoParagraphs; // as read, hyphenations at line ends undone
    int InfoLines = 0;
};

// Draws every picture afresh and reads the info page's text as the tool reports its lines:
// "info title: TEXT" and "info line PARAGRAPH ROOM: TEXT".
void TestTexts::initTestCase() {
    InitPictures();
    QVERIFY(Drawn.isValid() && DrawnPictures.isValid());
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MAKE_ASSETS_DEBUG"), QStringLiteral("1"));
    // The drawing tool's own leaks (fontconfig's caches) are no fault of the program.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    tool.setProcessEnvironment(environment);
    tool.start(
        QStringLiteral(MAKE_ASSETS),
        {Drawn.path(), Drawn.filePath(QStringLiteral("picture_data.cpp")), DrawnPictures.path()});
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
             tool.readAllStandardError().constData());

    static const QRegularExpression lineFormat(QStringLiteral("^info line (\\d+) [-0-9.]+: (.*)$"));
    int lastParagraph = -1;
    for (const QString& row : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
        if (row.startsWith(QLatin1String("info title: "))) {
            InfoTitle = row.mid(12);
            continue;
        }
        const QRegularExpressionMatch m = lineFormat.match(row);
        if (!m.hasMatch())
            continue;
        ++InfoLines;
        const int paragraph = m.captured(1).toInt();
        const QString text = m.captured(2);
        if (paragraph != lastParagraph) {
            InfoParagraphs << text;
            lastParagraph = paragraph;
        } else if (InfoParagraphs.last().endsWith(u'-')) {
            InfoParagraphs.last().chop(1);
            InfoParagraphs.last() += text;
        } else {
            InfoParagraphs.last() += u' ' + text;
        }
    }
    QVERIFY(!InfoTitle.isEmpty());
    // The picture's bands of text (tst_core_pictures) are these lines.
    QCOMPARE(InfoLines, 24);
    QCOMPARE(InfoParagraphs.size(), 4);
}

// A text changed in the tool shows only once the pictures are drawn again and committed: the
// tool packs exactly what is committed in core/picture_data.cpp, byte for byte, and draws
// exactly the icons committed in assets/, pixel for pixel, which the program carries.
void TestTexts::committedPicturesAreTheToolsDrawing() {
    QFile committedSource(sourceFile("core/picture_data.cpp"));
    QFile freshSource(Drawn.filePath(QStringLiteral("picture_data.cpp")));
    QVERIFY(committedSource.open(QIODevice::ReadOnly) && freshSource.open(QIODevice::ReadOnly));
    const QList<QByteArray> committedLines = committedSource.readAll().split('\n');
    const QList<QByteArray> freshLines = freshSource.readAll().split('\n');
    for (qsizetype i = 0; i < std::min(committedLines.size(), freshLines.size()); ++i)
        QVERIFY2(committedLines[i] == freshLines[i],
                 qPrintable(
                     QStringLiteral("core/picture_data.cpp line %1 is not the tool's").arg(i + 1)));
    QCOMPARE(committedLines.size(), freshLines.size());

    const QDir assets(sourceFile("assets"));
    const QStringList committedIcons = assets.entryList({QStringLiteral("*.png")}, QDir::Files);
    const QStringList drawnIcons =
        QDir(Drawn.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    QCOMPARE(drawnIcons, committedIcons);
    for (const QString& name : committedIcons) {
        const QImage committed =
            QImage(assets.filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage fresh = QImage(Drawn.filePath(name)).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!committed.isNull() && committed == fresh, qPrintable(name));
    }
}

void TestTexts::corePixelsAreTheToolsDrawing_data() {
    support::AddPictureRows();
}

// The pictures the core unpacks from its committed text are the tool's drawing, pixel for
// pixel: a fault in the packing shows here as the pixel it spoils.
void TestTexts::corePixelsAreTheToolsDrawing() {
    QFETCH(QString, name);
    const core::TSurface* surface = core::PictureNamed(name.toStdString());
    QVERIFY(surface != nullptr);
    const QImage core = PictureImage(*surface);
    const QImage drawn = QImage(DrawnPictures.filePath(name + QStringLiteral(".png")))
                             .convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!drawn.isNull(), qPrintable(name));
    QCOMPARE(core.size(), drawn.size());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (core.pixel(x, y) != drawn.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("at %1,%2: 0x%3, drawn 0x%4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(core.pixel(x, y), 8, 16, QChar(u'0'))
                                     .arg(drawn.pixel(x, y), 8, 16, QChar(u'0'))));
}

// The page and the window's caption call the method by one word.
void TestTexts::infoTitleNamesTheMethodAsTheCaption() {
    TMainWindow form;
    const QStringList caption = form.windowTitle().split(u' ', Qt::SkipEmptyParts);
    QVERIFY(!caption.isEmpty());
    const QString method = caption.last();
    QVERIFY2(method.endsWith(QLatin1String("methode")), qPrintable(method));
    QVERIFY2(InfoTitle.split(u' ').contains(method),
             qPrintable(InfoTitle + QStringLiteral(" / ") + method));
}

void TestTexts::infoText_data() {
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("present");
    // Some planets have been seen directly.
    QTest::newRow("most planets are too faint")
        << 0 << QStringLiteral("sind meist viel zu lichtschwach") << true;
    // The page keeps the usual sign of the radial velocity but must not contradict the
    // diagram, whose axis points towards the observer.
    QTest::newRow("the convention")
        << 2 << QStringLiteral("Radialgeschwindigkeit positiv, wenn der Stern sich") << true;
    QTest::newRow("the diagram's direction")
        << 2 << QStringLiteral("im Diagramm zeigt die Geschwindigkeit zum Beobachter hin nach oben")
        << true;
    QTest::newRow("comma of the infinitive")
        << 3 << QStringLiteral("ist es, zu zeigen, wie") << true;
}

void TestTexts::infoText() {
    QFETCH(int, paragraph);
    QFETCH(QString, phrase);
    QFETCH(bool, present);
    const QString& text = InfoParagraphs.at(paragraph);
    QVERIFY2(text.contains(phrase) == present, qPrintable(text));
}

// What a screen reader gets of the info page is what the picture letters, line for line
// joined again: the title, then each paragraph.
void TestTexts::spokenInfoTextIsTheLettered() {
    const QStringList spoken = QString::fromStdString(core::InfoText()).split(u'\n');
    QCOMPARE(spoken, QStringList{InfoTitle} + InfoParagraphs);
}

void TestTexts::germanDescription_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("present");
    // "antworten" for a curve that responds is English put into German words.
    QTest::newRow("the curve reacts")
        << QStringLiteral("wie die Geschwindigkeitskurve darauf reagiert") << true;
    QTest::newRow("no anglicism") << QStringLiteral("antwortet") << false;
}

void TestTexts::germanDescription() {
    QFETCH(QString, phrase);
    QFETCH(bool, present);
    QFile file(sourceFile("packaging/io.github.sternpendel.sternpendel.metainfo.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString german;
    bool inDescription = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("description"))
            inDescription = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("description"))
            inDescription = false;
        else if (inDescription && xml.isStartElement() && xml.name() == QLatin1String("p") &&
                 xml.attributes().value(QLatin1String("xml:lang")) == QLatin1String("de"))
            german += xml.readElementText().simplified() + u' ';
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(!german.isEmpty());
    QVERIFY2(german.contains(phrase) == present, qPrintable(german));
}

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
