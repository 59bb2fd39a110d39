#pragma once
// The remote-control wire protocol of the player (TCP on the local network). Headless (Qt Core).
//
// Every message is a frame: a 4-byte big-endian length, then that many bytes (1 to kMaxMessageBytes)
// of printable ASCII words separated by single blanks; binary values travel as lower-case hex.
//
//   player -> peer   HELLO 1 <playerNonce>                      on connect (32 fresh random bytes)
//   peer -> player   PAIR <peerNonce> <proof>                   proof = PairProof(secret, nonces)
//   player -> peer   PAIRED <playerProof>                       the player knows the secret too
//   peer -> player   RUN <seq> <command> <mac>                  one of the 15 command names
//   player -> peer   DONE <seq> <command> <1|0> <mac>           1 when the action ran
//   peer -> player   GET <seq> <resource> <mac>                 one of the two resource names
//   player -> peer   VALUE <seq> <resource> <hexText> <mac>
//   player -> peer   REFUSED <reason>                           then the player closes the connection
//
// The pairing password never crosses the network: the proofs are HMAC-SHA256 over both nonces, so
// an answer recorded on one connection is worthless on the next (the player's nonce is new). After
// pairing every message carries a sequence number (1, 2, 3 ... in each direction's request order)
// and an HMAC-SHA256 under a key derived from the password and both nonces, so a message cannot be
// replayed, reordered or forged inside a connection either.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvana::carovex::remote {

inline constexpr int kProtocolVersion = 1;
inline constexpr qsizetype kMaxMessageBytes = 4096;
inline constexpr int kNonceBytes = 32;
inline constexpr int kDefaultPort = 47820;
inline constexpr int kPasswordLength = 60;
inline constexpr int kMinPasswordLength = 16;
inline constexpr int kMaxPasswordLength = 255;

// The 15 commands a paired peer may run, in the published order.
const QStringList& CommandNames();
bool IsCommandName(const QString& name);
// The two text resources a paired peer may read, by index.
inline constexpr const char* kSettingsResource = "SendMySettings";
inline constexpr const char* kImageListResource = "CurrentPrevNextImageListOkToSent";
// The index of a resource name, -1 for any other text.
int ResourceIndex(const QString& name);

// Frames.
QByteArray EncodeFrame(const QByteArray& payload);

// Collects bytes of a stream and cuts them into frames. A length of 0 or above kMaxMessageBytes makes
// the stream bad for good: the reader keeps no more than one frame's bytes, whatever arrives.
class FrameReader {
 public:
  enum class Result { NeedMore, Frame, Bad };
  void Append(const QByteArray& bytes);
  // The next whole frame's payload into payload.
  Result Next(QByteArray* payload);
  bool Bad() const { return bad_; }
  // Bytes of an unfinished frame are waiting.
  bool Partial() const { return !bad_ && !buffer_.isEmpty(); }

 private:
  QByteArray buffer_;
  bool bad_ = false;
};

// A message: its words. Nothing when the payload holds a byte outside 0x21..0x7E other than single
// blanks between words, an empty word, or more than 8 words.
std::optional<QList<QByteArray>> ParseMessage(const QByteArray& payload);
QByteArray JoinMessage(const QList<QByteArray>& words);

// Lower-case hex of exactly bytes bytes; nothing for any other text.
std::optional<QByteArray> FromHex(const QByteArray& hex, int bytes);

QByteArray RandomBytes(int count);  // from the system's random source
QByteArray Hmac(const QByteArray& key, const QByteArray& data);
bool EqualInConstantTime(const QByteArray& a, const QByteArray& b);

QByteArray PairProof(const QString& password, const QByteArray& playerNonce, const QByteArray& peerNonce);
QByteArray PlayerProof(const QString& password, const QByteArray& playerNonce, const QByteArray& peerNonce);
QByteArray SessionKey(const QString& password, const QByteArray& playerNonce, const QByteArray& peerNonce);
// The MAC of a message's words before the MAC itself.
QByteArray MessageMac(const QByteArray& sessionKey, const QList<QByteArray>& words);

// A fresh pairing password: kPasswordLength letters and digits from the system's random source.
QString NewPairingPassword();
// kMinPasswordLength to kMaxPasswordLength ASCII letters and digits.
bool IsValidPairingPassword(const QString& password);

// The published item-list format: items joined with ":"; an item holding a double quote, a colon, a
// blank or a character from 1 to 32 is enclosed in double quotes with inner quotes doubled.
QString JoinRemoteItems(const QStringList& items);

}  // namespace korvana::carovex::remote
