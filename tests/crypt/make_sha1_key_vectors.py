#!/usr/bin/env python3
"""Makes the expected values in sha1_test.cpp and aes128_sha1_key_test.cpp.

The hasher's in-place update is modelled here on its own terms: hashlib
hashes the bytes as they are, while this script tracks how many bytes the
hasher holds and rewrites each block that the hasher would transform in the
caller's buffer with W[64..79] of its message schedule, computed below and
checked against hashlib through a one-block SHA-1 built on it.

Run: python3 tests/crypt/make_sha1_key_vectors.py
"""
import hashlib
import struct

MASK = 0xFFFFFFFF


def rotl(x, n):
    return ((x << n) | (x >> (32 - n))) & MASK


def schedule(block):
    w = list(struct.unpack(">16I", block))
    for i in range(16, 80):
        w.append(rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1))
    return w


def one_block_sha1(message):
    """SHA-1 of a message of at most 55 bytes, on top of schedule()."""
    block = message + b"\x80" + bytes(55 - len(message)) + struct.pack(">Q", 8 * len(message))
    h = [0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0]
    a, b, c, d, e = h
    for i, wi in enumerate(schedule(block)):
        if i < 20:
            f, k = (b & c) | (~b & d), 0x5A827999
        elif i < 40:
            f, k = b ^ c ^ d, 0x6ED9EBA1
        elif i < 60:
            f, k = (b & c) | (b & d) | (c & d), 0x8F1BBCDC
        else:
            f, k = b ^ c ^ d, 0xCA62C1D6
        a, b, c, d, e = (rotl(a, 5) + f + e + k + wi) & MASK, a, rotl(b, 30), c, d
    return struct.pack(">5I", *[(x + y) & MASK for x, y in zip(h, [a, b, c, d, e])])


class InPlaceHasher:
    """hashlib's SHA-1 plus the rewrite of caller blocks."""

    def __init__(self):
        self.sha = hashlib.sha1()
        self.held = 0

    def update(self, data):
        self.sha.update(bytes(data))
        self.held = (self.held + len(data)) % 64

    def update_in_place(self, buf):
        n = len(buf)
        self.sha.update(bytes(buf))
        if self.held + n >= 64:
            offset = 64 - self.held
            while n - offset >= 64:
                tail = schedule(bytes(buf[offset:offset + 64]))[64:]
                buf[offset:offset + 64] = struct.pack("<16I", *tail)
                offset += 64
            self.held = n - offset
        else:
            self.held += n


ROUNDS = 0x40000


def derive(password, salt, in_place):
    data = bytearray(password.encode("utf-16-le") + (salt or b""))
    hasher = InPlaceHasher()
    iv = bytearray()
    for i in range(ROUNDS):
        if in_place:
            hasher.update_in_place(data)
        else:
            hasher.update(data)
        hasher.update(bytes([i & 0xFF, (i >> 8) & 0xFF, (i >> 16) & 0xFF]))
        if i % (ROUNDS // 16) == 0:
            iv.append(hasher.sha.copy().digest()[19])
    digest = hasher.sha.digest()
    key = b"".join(digest[4 * k:4 * k + 4][::-1] for k in range(4))
    return key.hex(), iv.hex()


def c_hex(data_hex):
    """A long hex string as adjacent C++ literals of 64 digits."""
    return "\n".join('    "%s"' % data_hex[i:i + 64] for i in range(0, len(data_hex), 64))


def in_place_vector():
    held = b"0123456789"
    buf = bytearray((7 * i + 1) & 0xFF for i in range(200))
    digest = hashlib.sha1(held + bytes(buf)).hexdigest()
    hasher = InPlaceHasher()
    hasher.update(held)
    hasher.update_in_place(buf)
    print("in-place update: 10 bytes held, then 200 bytes (7i + 1)")
    print("  rewritten bytes 54..181:")
    print(c_hex(bytes(buf[54:182]).hex()))
    print("  digest:", digest)


SALT = bytes([0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88])
KEY_CASES = [
    ("Gr\u00fc\u00dfe \u20ac1", None),
    ("a" * 28, SALT),  # 64 input bytes: the most that never meets in place
    ("0123456789" * 4, SALT),  # 88 input bytes
    ("".join(chr(0x41 + i % 26) for i in range(127)), None),  # several blocks in place
]


def main():
    for message in [b"", b"abc", b"x" * 55]:
        assert one_block_sha1(message) == hashlib.sha1(message).digest()
    in_place_vector()
    for password, salt in KEY_CASES:
        key, iv = derive(password, salt, True)
        plain_key, plain_iv = derive(password, salt, False)
        in_place_met = 2 * len(password) + len(salt or b"") > 64
        assert (key != plain_key) == in_place_met, password
        print("password %r, salt %s" % (password, salt.hex() if salt else "none"))
        print("  key", key, "iv", iv)
        if in_place_met:
            print("  plain hashing would give key", plain_key)


main()
