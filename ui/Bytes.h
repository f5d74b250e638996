#pragma once

#include <QFile>
#include <QString>

#include <string>

// The engine keeps names and paths as the bytes the file system gave; the
// window shows them decoded and hands typed text back as bytes.
inline QString FromBytes(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

inline std::string ToBytes(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}
