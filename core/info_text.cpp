// SPDX-License-Identifier: GPL-3.0-or-later
#include "info_text.h"

namespace core {

// Holds the German info text once, with layout marks in it, and derives the plain text from it.
// InfoText walks the title and then the paragraphs in order, byte by byte, and leaves out the soft
// hyphens and braces. The marked strings are never changed; each call builds a new string.
const std::string_view InfoTitle = "Exoplaneten und die Sternpendelsmethode";
// Adjacent literals join into one paragraph, so only the commas separate entries: a lost comma
// would merge two paragraphs and leave the last view empty.
const std::string_view InfoParagraphs[4] = {
    "Planeten, die ferne Sterne um\u00ADkreisen, sind meist viel zu licht\u00ADschwach, als dass "
    "man sie unmittel\u00ADbar beobachten könnte. Stern und Planet ziehen einander jedoch an, und "
    "beide bewegen sich um einen gemein\u00ADsamen Schwer\u00ADpunkt. Liegt die Bahn günstig, so "
    "bewegt sich der Stern dabei perio\u00ADdisch auf den Beobachter zu und wieder von ihm weg.",
    "Die Bewegung zeigt sich im {optischen} {Doppler\u00ADeffekt}: Nähert sich der Stern, so sind "
    "die Spektral\u00ADlinien seines Lichts zum Blauen hin ver\u00ADschoben, sonst zum Roten. "
    "Daraus "
    "erhält man die Radial\u00ADgeschwindig\u00ADkeit, also die Komponente der "
    "Bahn\u00ADgeschwindig\u00ADkeit in "
    "Richtung des Beob\u00ADachters. Da der Beob\u00ADachter die Bahn\u00ADneigung in der Regel "
    "nicht kennt, "
    "liefert das Ver\u00ADfahren nur Mindest\u00ADwerte der Bahn\u00ADgeschwindig\u00ADkeit.",
    "Das Programm simuliert die Bewegung eines Planeten und seines Sterns um den "
    "gemein\u00ADsamen Schwer\u00ADpunkt. Bahn\u00ADneigung und Planeten\u00ADmasse "
    "lassen sich verändern. Die Bewegung wird drei\u00ADdimen\u00ADsional "
    "dar\u00ADgestellt; ein Dia\u00ADgramm zeigt die "
    "Ge\u00ADschwin\u00ADdig\u00ADkeiten, die der Beob\u00ADachter aus der "
    "Doppler\u00ADverschie\u00ADbung messen würde. Vereinbarungs\u00ADgemäß ist die "
    "Radial\u00ADgeschwindig\u00ADkeit positiv, wenn der Stern sich entfernt, und "
    "negativ, wenn er sich nähert; im Dia\u00ADgramm zeigt die Geschwindig\u00ADkeit "
    "zum Beob\u00ADachter hin nach oben.",
    "Ziel des Programms ist es, zu zeigen, wie sich veränderte Bahn\u00ADparameter auf die "
    "Ge\u00ADschwin\u00ADdig\u00ADkeits\u00ADkurve auswirken.",
};

std::string InfoText() {
    constexpr std::string_view softHyphen = "\u00AD";
    std::string text;
    // Index 0 stands for the title and i for paragraph i - 1, hence the <=. The line break goes
    // before each paragraph, so the text ends without one.
    for (std::size_t i = 0; i <= std::size(InfoParagraphs); ++i) {
        const std::string_view part = i == 0 ? InfoTitle : InfoParagraphs[i - 1];
        if (i > 0) {
            text += '\n';
        }
        for (std::size_t at = 0; at < part.size(); ++at) {
            // The mark is longer than one byte in UTF-8, so it is compared as a whole. Near the
            // end compare takes only the bytes left.
            if (part.compare(at, softHyphen.size(), softHyphen) == 0) {
                // One less than the mark's length, as the loop's ++at adds the last step.
                at += softHyphen.size() - 1;
            } else if (part[at] != '{' && part[at] != '}') {
                text += part[at];
            }
        }
    }
    return text;
}

} // namespace core
