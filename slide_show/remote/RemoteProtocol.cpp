#include "slide_show/remote/RemoteProtocol.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

namespace korvana::carovex::remote {

const QStringList& CommandNames() {
  static const QStringList names = {
      QStringLiteral("StartShow"),      QStringLiteral("StopShow"),         QStringLiteral("PreviousImage"),
      QStringLiteral("NextImage"),      QStringLiteral("MarkImage"),        QStringLiteral("RotateCW"),
      QStringLiteral("RotateCCW"),      QStringLiteral("RotateZero"),       QStringLiteral("FullScreenView"),
      QStringLiteral("NormalView"),     QStringLiteral("Auto2"),            QStringLiteral("TurnChangeSet2"),
      QStringLiteral("RandomChangeSet2"), QStringLiteral("ShuffleChangeSet2"), QStringLiteral("ReverseChangeSet2")};
  return names;
}

bool IsCommandName(const QString& name) { return CommandNames().contains(name); }

int ResourceIndex(const QString& name) {
  if (name == QLatin1String(kSettingsResource)) return 0;
  if (name == QLatin1String(kImageListResource)) return 1;
  return -1;
}

QByteArray EncodeFrame(const QByteArray& payload) {
  QByteArray out(4, '\0');
  qToBigEndian<quint32>(quint32(payload.size()), out.data());
  return out + payload;
}

void FrameReader::Append(const QByteArray& bytes) {
  if (bad_) return;
  buffer_ += bytes;
  if (buffer_.size() >= 4) {
    const quint32 n = qFromBigEndian<quint32>(buffer_.constData());
    if (n == 0 || n > quint32(kMaxMessageBytes)) {
      bad_ = true;
      buffer_.clear();
    }
  }
}

FrameReader::Result FrameReader::Next(QByteArray* payload) {
  if (bad_) return Result::Bad;
  if (buffer_.size() < 4) return Result::NeedMore;
  const quint32 n = qFromBigEndian<quint32>(buffer_.constData());
  if (n == 0 || n > quint32(kMaxMessageBytes)) {
    bad_ = true;
    buffer_.clear();
    return Result::Bad;
  }
  if (buffer_.size() < qsizetype(4 + n)) return Result::NeedMore;
  *payload = buffer_.mid(4, n);
  buffer_.remove(0, 4 + n);
  // The next frame's length is checked as soon as it is complete.
  Append(QByteArray());
  return Result::Frame;
}

std::optional<QList<QByteArray>> ParseMessage(const QByteArray& payload) {
  if (payload.isEmpty() || payload.size() > kMaxMessageBytes) return std::nullopt;
  QList<QByteArray> words;
  QByteArray word;
  for (char c : payload) {
    const uchar u = uchar(c);
    if (u == ' ') {
      if (word.isEmpty()) return std::nullopt;
      words << word;
      word.clear();
      if (words.size() >= 8) return std::nullopt;
    } else if (u >= 0x21 && u <= 0x7E) {
      word += c;
    } else {
      return std::nullopt;
    }
  }
  if (word.isEmpty()) return std::nullopt;
  words << word;
  return words;
}

QByteArray JoinMessage(const QList<QByteArray>& words) { return words.join(' '); }

std::optional<QByteArray> FromHex(const QByteArray& hex, int bytes) {
  if (hex.size() != 2 * qsizetype(bytes)) return std::nullopt;
  for (char c : hex)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  return QByteArray::fromHex(hex);
}

QByteArray RandomBytes(int count) {
  QByteArray out(count, '\0');
  QRandomGenerator* g = QRandomGenerator::system();
  for (int i = 0; i < count; ++i) out[i] = char(g->bounded(256));
  return out;
}

QByteArray Hmac(const QByteArray& key, const QByteArray& data) {
  return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

bool EqualInConstantTime(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  uchar diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= uchar(a[i]) ^ uchar(b[i]);
  return diff == 0;
}

namespace {
QByteArray Derive(const char* label, const QString& password, const QByteArray& playerNonce,
                  const QByteArray& peerNonce) {
  return Hmac(password.toUtf8(), QByteArray(label) + '\0' + playerNonce + peerNonce);
}
}  // namespace

QByteArray PairProof(const QString& password, const QByteArray& playerNonce, const QByteArray& peerNonce) {
  return Derive("korvana-remote peer proof", password, playerNonce, peerNonce);
}

QByteArray PlayerProof(const QString& password, const QByteArray& playerNonce, const QByteArray& peerNonce) {
  return Derive("korvana-remote player proof", password, playerNonce, peerNonce);
}

QByteArray SessionKey(const QString& password, const QByteArray& playerNonce, const QByteArray& peerNonce) {
  return Derive("korvana-remote session key", password, playerNonce, peerNonce);
}

QByteArray MessageMac(const QByteArray& sessionKey, const QList<QByteArray>& words) {
  return Hmac(sessionKey, JoinMessage(words));
}

QString NewPairingPassword() {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString out;
  QRandomGenerator* g = QRandomGenerator::system();
  for (int i = 0; i < kPasswordLength; ++i) out += QLatin1Char(kAlphabet[g->bounded(62)]);
  return out;
}

bool IsValidPairingPassword(const QString& password) {
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength) return false;
  for (QChar c : password) {
    const char16_t u = c.unicode();
    if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))) return false;
  }
  return true;
}

QString JoinRemoteItems(const QStringList& items) {
  QStringList out;
  for (const QString& item : items) {
    bool quote = false;
    for (QChar c : item)
      if (c == u'"' || c == u':' || (c.unicode() >= 1 && c.unicode() <= 32)) quote = true;
    if (quote) {
      QString q = item;
      q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
      out << u'"' + q + u'"';
    } else {
      out << item;
    }
  }
  return out.join(u':');
}

}  // namespace korvana::carovex::remote
