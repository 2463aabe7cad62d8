// SPDX-FileCopyrightText: 2026 The Orvanel developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <fstream>
#include <iterator>
#include <string>

namespace orvanel::testing {

// A path as the system's bytes, the way the program names files.
inline std::string bytesOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The bytes of the file a path names; none when there is none.
inline std::string readAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A file of these bytes in the folder; its path. One that cannot be
// written ends the run: every check after it would be about nothing.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Works in another folder while it lives; the folder before comes back.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString& folder)
        : before_(QDir::currentPath())
    {
        if (!QDir::setCurrent(folder))
            qFatal("cannot work in %s", qPrintable(folder));
    }
    ~WorkingFolder() { QDir::setCurrent(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    QString before_;
};

} // namespace orvanel::testing
