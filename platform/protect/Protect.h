#pragma once
// Sealing stored secrets (a saved query's connection string and password) for the current user.
//
// A value is sealed with libsodium's secretbox (XSalsa20-Poly1305) under a per-user random key of
// 32 bytes. The key lives in the file "TVLv3/protect.key" of the user's configuration folder,
// made on first use with mode 0600 in a folder of mode 0700; the environment variable
// TVL_PROTECT_KEY_FILE or SetKeyFileLocation() put it elsewhere (tests). A key file that others
// may read or write, or that does not hold exactly 32 bytes, is refused, never replaced.
//
// Sealed text: the prefix "tvlsealed1:" followed by the Base64 text of the 24-byte random nonce
// and the secretbox output (16-byte tag, then the cipher text of the value's UTF-8 bytes). An
// empty value is stored as the empty text, unsealed.
//
// Reading: text with the prefix is a sealed value and is unsealed with the user's key; when that
// fails (another user's key, damaged text, a key file that is missing or refused, whose problem
// the error names) the value is unreadable and is never used as clear text. Text without the prefix is a value stored in clear by an older writer and reads as it is.
//
// Thread-safe: the key is loaded once per location under a lock.
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::protect {

inline constexpr long kProtectFailed = 0x80040000L + 1100;  // no key, or the value cannot be sealed
inline constexpr long kCannotUnseal = 0x80040000L + 1101;   // sealed under another key or damaged

inline constexpr const char* kSealedPrefix = "tvlsealed1:";

// The key file in use; "" returns to the default location (the environment variable, else the
// configuration folder). Forgets any key loaded before.
void SetKeyFileLocation(const QString& path);
QString KeyFileLocation();

// Whether stored text is in the sealed form (it may still fail to unseal).
bool IsSealed(const QString& stored);

// The stored text of a value: "" for "", else the sealed form. Makes the key when there is none.
Result<QString> Seal(const QString& value);

// The value of stored text: sealed text unsealed with the user's key (kCannotUnseal when it does
// not unseal), text without the prefix as it is.
Result<QString> Unseal(const QString& stored);

}  // namespace tvl::protect
