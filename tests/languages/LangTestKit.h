#pragma once

// Small fixtures shared by the language tests: a fresh program start, files, and
// language files in the layout the readers cut.

#include "ProgramState.h"
#include "TestFiles.h"
#include "TestServices.h"
#include "app/modQuorlan.h"
#include "app/modVantrel.h"
#include "languages/modLanguages.h"
#include "resources/TextResources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace kit {

// Texts the help tests meet in every page, and names used across the tests.
inline const QString kHead = QStringLiteral("<HTML><HEAD><meta Content-Type: text/html; charset=utf-8></HEAD><BODY>");
inline const QString kEnd = QStringLiteral("</BODY></HTML>");
inline const QString kToc = QStringLiteral("<H1>Table of Contents</H1>");
inline const QString kNone = QStringLiteral("<none>");
inline const QString kEnglish = QStringLiteral("English - English");
inline const QString kGerman = QStringLiteral("German - Deutsch");

// A fresh process as far as the program's state goes: brand assigned, messages built.
inline void start()
{
    resetProgramState();
    modDoVantrel::doVantrel();
    modLanguages::setMessages();
}

using ::readFile;
using ::writeFile;

inline QString programFolder(const TestServices& s)
{
    return s.userData + QStringLiteral("/Tintabel");
}

// A settings store and program folder in the test's folders; "LangVersion" stored unless
// it is kNone.
inline void makeStore(const TestServices& s, const QString& langVersion = kNone)
{
    modQuorlan::setDBPaths();
    modQuorlan::createDatabase();
    if (langVersion != kNone)
        modQuorlan::savePrefsData(QStringLiteral("LangVersion"), langVersion);
    QDir().mkpath(programFolder(s));
}

// One language group as the writers lay it out; items are whole lines.
inline QString group(const QString& code, const QString& name, const QString& source, const QStringList& items)
{
    QString g = QStringLiteral("<LANGUAGE_GROUP xml:lang=\"%1\">\n<LANGUAGE_NAME>%2</LANGUAGE_NAME>\n").arg(code, name);
    if (!source.isEmpty())
        g += QStringLiteral("<TRANSLATION_SOURCE>%1</TRANSLATION_SOURCE>\n").arg(source);
    g += QStringLiteral("<TRANSLATION_ITEMS>\n");
    for (const QString& item : items)
        g += item + QLatin1Char('\n');
    g += QStringLiteral("</TRANSLATION_ITEMS>\n</LANGUAGE_GROUP>\n");
    return g;
}

inline QString file(const QString& version, const QString& groups)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO>\n<LOCALIZATION_FILE_INFO>\n"
                          "<LOCALIZATION_FILE_VERSION>%1</LOCALIZATION_FILE_VERSION>\n</LOCALIZATION_FILE_INFO>\n"
                          "<DESCRIPTION>Test texts</DESCRIPTION>\n</XML_DIZ_INFO>\n")
               .arg(version)
        + groups;
}

// Text items are read once per process, from the resources folder current at that first
// read. A test executable therefore fixes its resource texts once, before anything reads
// them: the folder made here stays for the whole process, and the items are read at once.
struct TextResourceFixture {
    QTemporaryDir dir;
    void install(const QMap<QString, QByteArray>& texts)
    {
        for (auto it = texts.begin(); it != texts.end(); ++it)
            QVERIFY(writeFile(dir.filePath(it.key() + QStringLiteral(".txt")), it.value()));
        ScopedTestServices s;
        s->resources = dir.path();
        QCOMPARE(resources::Localization(), texts.value(QStringLiteral("Localization")));
        QCOMPARE(resources::LocalizationGlobal(), texts.value(QStringLiteral("LocalizationGlobal")));
        QCOMPARE(resources::HelpEN(), texts.value(QStringLiteral("HelpEN")));
    }
};

} // namespace kit
