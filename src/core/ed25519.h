#pragma once

#include <QByteArray>

// True only when `signature` (64 bytes) is a valid Ed25519 signature of
// `message` under `publicKey` (the raw 32-byte key). Any malformed input is false.
bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);
