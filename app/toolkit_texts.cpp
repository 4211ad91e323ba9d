// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit_texts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <mutex>
#include <utility>

namespace {

// Qt's translation, held only while the toolkit asks for its texts: the window asks for one as
// the translation is installed (its layout direction) and for the others only in a context
// menu or a message box, which a lesson may never open. In between the file, a fifth of a
// megabyte, is let go of and read anew on demand.
class TTranslationOnDemand : public QTranslator {
public:
    explicit TTranslationOnDemand(std::unique_ptr<QTranslator> translation)
        : File(translation->filePath()), Translation(std::move(translation)) {}

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override {
        const std::lock_guard lock(Mutex);
        const QByteArray key = QByteArray(context) + '\0' + sourceText + '\0' +
                               QByteArray(disambiguation) + '\0' + QByteArray::number(n);
        if (const auto answer = Answers.constFind(key); answer != Answers.cend()) {
            return *answer;
        }
        if (!Translation) {
            Translation = std::make_unique<QTranslator>();
            // A file gone meanwhile leaves an empty translation, and Qt its own English texts;
            // it is not looked for again.
            if (!Translation->load(File)) {
                Translation = std::make_unique<QTranslator>();
            }
        }
        QString answer = Translation->translate(context, sourceText, disambiguation, n);
        if (Remembering) {
            Answers.insert(key, answer);
        }
        return answer;
    }
    bool isEmpty() const override { return false; }

    // Lets go of the file; what was asked so far is answered as before.
    void LetGo() {
        const std::lock_guard lock(Mutex);
        Translation.reset();
        Remembering = false;
    }

private:
    QString File;
    mutable std::mutex Mutex;
    mutable std::unique_ptr<QTranslator> Translation;
    mutable QHash<QByteArray, QString> Answers;
    bool Remembering = true;
};

} // namespace

bool InstallGermanToolkitTexts() {
    // German whatever the user's locale: the program speaks nothing else.
    static TTranslationOnDemand* installed = nullptr;
    if (installed == nullptr) {
        auto translation = std::make_unique<QTranslator>();
        if (!translation->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                               QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            return false;
        }
        installed = new TTranslationOnDemand(std::move(translation));
    }
    const bool done = QCoreApplication::installTranslator(installed);
    installed->LetGo();
    return done;
}
