// ftp/FtpProtocol.h — how a site is reached.
#pragma once
#include <QString>

namespace plovane {

// Plain FTP, FTP over explicit TLS ("AUTH TLS", control and data connections protected) or SFTP
// over SSH.
enum class FtpProtocol { Ftp, Ftps, Sftp };

// The word stored in the site database ("FTP", "FTPS", "SFTP") and back; an unknown or missing word
// reads as plain FTP.
QString FtpProtocolWord(FtpProtocol protocol);
FtpProtocol FtpProtocolOf(const QString& word);

}  // namespace plovane
