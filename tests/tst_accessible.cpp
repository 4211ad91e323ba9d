// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window as a screen reader meets it, through Qt's accessibility interface: every
// control without a caption of its own has the name the page gives it too, the labels above a
// scroll bar are its labels, each radio button names its pair, and the info picture carries
// its words.
#include "info_text.h"
#include "main_window.h"
#include "shown_window.h"

#include <QAccessible>
#include <QLabel>
#include <QtTest>

using support::TShownWindow;

namespace {

// Looks the control up by its object name. Null covers two cases, no such widget and a widget
// without an interface, so callers must check before use. The interface belongs to Qt and isn't
// deleted here.
QAccessibleInterface* Accessible(const TMainWindow& form, const char* name) {
    auto* widget = form.findChild<QWidget*>(QLatin1String(name));
    return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// Failure comes back as a visible text rather than an empty one, so a comparison with the expected
// words fails and shows why.
QString Text(const TMainWindow& form, const char* name, QAccessible::Text text) {
    QAccessibleInterface* accessible = Accessible(form, name);
    return accessible != nullptr ? accessible->text(text) : QStringLiteral("<no interface>");
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus `_data`, so the two
// names must stay in step. Every row opens a window of its own, and nothing carries over between
// rows.
class TestAccessible : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void labelsOfAScrollBar_data();
    void labelsOfAScrollBar();
    void radioButtonsNameTheirPair_data();
    void radioButtonsNameTheirPair();
    void infoPictureCarriesItsWords();
};

void TestAccessible::names_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* control, const char* name) {
        // The control's object name is also the row's tag, so a failure says which control it was.
        // The accessible name goes through UTF-8 because of letters such as ä and ß.
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(name);
    };
    row("ScrollBar1", "Inklinationswinkel ( Grad )");
    row("ScrollBar2", "Planetenmasse in Prozent der Sternmasse");
    row("ScrollBar3", "Exzentrizität der Ellipse");
    row("ScrollBar4", "Lage der Ellipse ( Periastronwinkel )");
    // An edit field is named by the scroll bar whose value it shows.
    row("Edit1", "Inklinationswinkel ( Grad )");
    row("Edit2", "Planetenmasse in Prozent der Sternmasse");
    row("Edit3", "Exzentrizität der Ellipse");
    row("Edit4", "Lage der Ellipse ( Periastronwinkel )");
    row("TrackBar1", "Maßstab des Diagramms");
    row("Image1", "Geschwindigkeit des Sterns in Richtung des Beobachters über der Zeit");
    row("Panel1", "Stern und Planet um ihren Schwerpunkt, unten das Fernrohr");
    row("Image5", "Exoplaneten und die Sternpendelsmethode");
    // Captions name themselves.
    row("Button1", "Start");
    row("RadioButton4", "Ellipsenbahn");
}

void TestAccessible::names() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    TShownWindow shown;
    QCOMPARE(Text(shown.form, control.toLatin1().constData(), QAccessible::Name), name);
}

void TestAccessible::labelsOfAScrollBar_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("labels");
    // Expected labels stand in sorted order, since the test sorts what it finds. A label of two
    // lines counts as two labels.
    QTest::newRow("two lines") << QStringLiteral("ScrollBar2")
                               << QStringList{QStringLiteral("Label3"), QStringLiteral("Label4")};
    QTest::newRow("one line") << QStringLiteral("ScrollBar3")
                              << QStringList{QStringLiteral("Label9")};
    // The field beside a bar has no label above it.
    QTest::newRow("edit field") << QStringLiteral("Edit1") << QStringList{};
}

void TestAccessible::labelsOfAScrollBar() {
    QFETCH(QString, control);
    QFETCH(QStringList, labels);
    TShownWindow shown;
    // Checked here, unlike in the tests that go through Text, because relations() is called on the
    // pointer itself.
    QAccessibleInterface* accessible = Accessible(shown.form, control.toLatin1().constData());
    QVERIFY(accessible != nullptr);
    QStringList found;
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
        found << label->object()->objectName();
    }
    // The order in which relations are reported is not part of the check. The whole list is, so a
    // surplus label fails as a missing one does.
    found.sort();
    QCOMPARE(found, labels);
}

// Both buttons of a pair expect the same words.
void TestAccessible::radioButtonsNameTheirPair_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pair");
    QTest::newRow("sichtbar") << QStringLiteral("RadioButton1")
                              << QStringLiteral("Rahmen der Bahnebene");
    QTest::newRow("unsichtbar") << QStringLiteral("RadioButton2")
                                << QStringLiteral("Rahmen der Bahnebene");
    QTest::newRow("Kreisbahn") << QStringLiteral("RadioButton3") << QStringLiteral("Bahnform");
    QTest::newRow("Ellipsenbahn") << QStringLiteral("RadioButton4") << QStringLiteral("Bahnform");
}

void TestAccessible::radioButtonsNameTheirPair() {
    QFETCH(QString, control);
    QFETCH(QString, pair);
    TShownWindow shown;
    // The pair is read from the description because the name is already the button's caption, as
    // the RadioButton4 row of names_data expects.
    QCOMPARE(Text(shown.form, control.toLatin1().constData(), QAccessible::Description), pair);
}

// The picture's words, whole paragraphs with no hyphenation marks, as the page reads them out.
void TestAccessible::infoPictureCarriesItsWords() {
    TShownWindow shown;
    // Empty parts are kept by split, so a blank line or a trailing line break would raise the
    // count above four.
    const QStringList paragraphs =
        Text(shown.form, "Image5", QAccessible::Description).split(u'\n');
    // A failed comparison leaves the test at once, so the indexes 1 and 3 below are within the
    // list.
    QCOMPARE(paragraphs.size(), 4);
    QVERIFY2(paragraphs[1].startsWith(
                 QStringLiteral("Die Bewegung zeigt sich im optischen Dopplereffekt: Nähert")),
             qPrintable(paragraphs[1]));
    QCOMPARE(paragraphs[3], QStringLiteral("Ziel des Programms ist es, zu zeigen, wie sich "
                                           "veränderte Bahnparameter auf die "
                                           "Geschwindigkeitskurve auswirken."));
    for (const QString& paragraph : paragraphs) {
        // U+00AD is the soft hyphen, written by its code because it is normally invisible in
        // source text.
        QVERIFY(!paragraph.contains(QChar(0x00AD)) && !paragraph.contains(u'{'));
    }
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
