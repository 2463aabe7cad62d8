// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Settings.h"

#include "files/SmallFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <string>

namespace orvanel {

namespace {

// Values are one line each: a backslash and a line end are escaped.
QString escaped(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

QString unescaped(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            ++i;
            plain += text[i] == u'n' ? QChar(u'\n') : text[i];
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

Settings& Settings::user()
{
    // Where QSettings kept them: the organisation's folder, the program's name.
    static Settings user(QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u'/' + QCoreApplication::organizationName() + u'/' + QCoreApplication::applicationName()
        + QStringLiteral(".conf"))
                             .toStdString());
    return user;
}

Settings::Settings(FileName path)
    : path_(std::move(path))
{
    read();
}

void Settings::read()
{
    // Not blocking on a pipe, not following a link, not reading a device;
    // nothing there yet is the usual first run.
    std::string bytes;
    const int reason = readSmallFile(path_, kMaxBytes, bytes);
    usable_ = reason == 0 || reason == ENOENT;
    if (reason != 0)
        return;
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.startsWith(u'['))
            values_[line.left(equals).trimmed()] = unescaped(line.mid(equals + 1));
    }
}

QString Settings::keyOf(Setting setting)
{
    // The names the file has always used: a file from an earlier run reads.
    switch (setting) {
    case Setting::LastFolder:
        return QStringLiteral("lastFolder");
    case Setting::TurnChartGeometry:
        return QStringLiteral("turnChartGeometry");
    case Setting::BoardZoom:
        return QStringLiteral("boardZoom");
    case Setting::PlayersViewZoom:
        return QStringLiteral("playersViewZoom");
    case Setting::PlayersViewScreen:
        return QStringLiteral("playersViewScreen");
    case Setting::PlayersViewFullScreen:
        return QStringLiteral("playersViewFullScreen");
    }
    return {};
}

QString Settings::value(const QString& key) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? QString() : found->second;
}

void Settings::setValue(const QString& key, const QString& value)
{
    if (!usable_ || values_[key] == value)
        return;
    values_[key] = value;
    write();
}

void Settings::write()
{
    QString text = QStringLiteral("[General]\n");
    for (const auto& [key, value] : values_)
        text += key + u'=' + escaped(value) + u'\n';
    const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path_))).absolutePath();
    QDir().mkpath(folder);
    // Settings are a convenience: a failure to keep one is no error to show.
    try {
        (void)replaceFile(path_, text.toStdString(), Links::Refuse);
    } catch (const FileError&) {
        // Something not ours took the file's place meanwhile: leave it be.
        usable_ = false;
    }
}

} // namespace orvanel
