// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

// The program's own language. Its texts are written in English, and a text
// with a count (%n) is written in its plural; the catalogue built from
// translations/orvanel_en.ts gives each its singular, so that "1 copy" reads
// as it should. It is installed with every application object, before any
// text is worded: the program's and every test's alike.

#include <QCoreApplication>
#include <QTranslator>

namespace {

void installEnglish()
{
    auto* english = new QTranslator(QCoreApplication::instance());
    if (english->load(QStringLiteral(":/translations/orvanel_en.qm")))
        QCoreApplication::installTranslator(english);
    else
        delete english;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installEnglish)
