/*
 * Computes MD5 digests through OpenSSL's EVP interface, either in one call for bytes in memory or
 * piece by piece for a file, and turns bytes into hex text. The two paths report failure
 * differently: Md5 logs an error and returns zeros, while Md5OfFile returns nothing and hands the
 * cause to the caller.
 */
#include "platform/Md5.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <vector>

namespace engine {

namespace {

struct CtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_MD_CTX, CtxDeleter>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

Md5Digest Md5(std::string_view bytes) {
    Md5Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size()) {
        // Only a crypto library without MD5 gets here; the caller still gets a digest-sized value.
        Log::Error("MD5 is not available in the crypto library");
        digest.fill(0);
    }
    return digest;
}

std::string Md5Hex(std::string_view bytes, bool upper) {
    return HexString(Md5(bytes), upper);
}

std::optional<Md5Digest> Md5OfFile(const std::string& path, int64_t* size, std::string* error) {
    // Shared exit for failures; *size is left untouched on this path.
    auto fail = [&](std::string cause) -> std::optional<Md5Digest> {
        if (error != nullptr) {
            *error = std::move(cause);
        }
        return std::nullopt;
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return fail(path + ": " + std::strerror(errno));
    }
    CtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
        return fail("MD5 is not available in the crypto library");
    }
    // A fixed 64 KiB buffer keeps memory use independent of the file's length.
    std::vector<unsigned char> buffer(size_t{64} * 1024);
    int64_t total = 0;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0) {
            EVP_DigestUpdate(ctx.get(), buffer.data(), n);
            total += static_cast<int64_t>(n);
        }
        // A short read means either the end or an error, and only ferror tells them apart. A file
        // of 100,000 bytes gives 65,536 and then 34,464, which ends the loop; one of exactly
        // 65,536 needs a second read that returns 0. An empty file yields the digest of no bytes.
        if (n < buffer.size()) {
            if (std::ferror(file.get()) != 0) {
                return fail(path + ": " + std::strerror(errno));
            }
            break;
        }
    }
    Md5Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1 || length != digest.size()) {
        return fail("MD5 is not available in the crypto library");
    }
    if (size != nullptr) {
        *size = total;
    }
    return digest;
}

std::string HexString(std::span<const uint8_t> bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high four bits come first: 0x3A becomes "3a", or "3A" with upper.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

} // namespace engine
