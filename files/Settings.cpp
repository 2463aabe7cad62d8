// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#include "files/Settings.h"

#include "files/SystemCalls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace orvanel {

namespace {

// Values are one line each: a backslash and a line end are escaped.
QString Escaped(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

QString Unescaped(const QString& text)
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

Settings& Settings::User()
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
    // Not blocking on a pipe, not following a link, not reading a device.
    const int fd = System().Open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) {
        // Nothing there yet is the usual first run.
        usable_ = errno == ENOENT;
        return;
    }
    struct stat info { };
    std::string bytes;
    usable_ = System().Fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && static_cast<std::size_t>(info.st_size) <= kMaxBytes;
    if (usable_) {
        bytes.resize(kMaxBytes + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = System().Read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // A file that grew past its bound while read is not ours to trust.
        usable_ = got <= kMaxBytes;
        bytes.resize(got);
    }
    System().Close(fd);
    if (!usable_)
        return;
    for (const QString& line : QString::fromUtf8(bytes).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.startsWith(u'['))
            values_[line.left(equals).trimmed()] = Unescaped(line.mid(equals + 1));
    }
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
        text += key + u'=' + Escaped(value) + u'\n';
    const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(path_))).absolutePath();
    QDir().mkpath(folder);
    // Settings are a convenience: a failure to keep one is no error to show.
    try {
        (void)ReplaceFile(path_, text.toStdString(), Links::Refuse);
    } catch (const FileError&) {
        // Something not ours took the file's place meanwhile: leave it be.
        usable_ = false;
    }
}

} // namespace orvanel
