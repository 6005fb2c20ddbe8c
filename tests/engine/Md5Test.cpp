/*
 * Checks the MD5 functions against known digests and against each other: Md5 gives raw bytes,
 * HexString and Md5Hex give text, and Md5OfFile must agree with Md5 on the same content. The file
 * cases also cover the size output, both on success and on failure.
 */
#include "engine/Md5.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

using engine::Md5Hex;

TEST(Md5, MatchesThePublishedTestVectors) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // UTF-8 bytes are hashed as they are.
        {"关卡", "5a89543279e44cc64235d3e823255500"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Md5Hex(c.text), c.hex) << c.text;
    }
}

TEST(Md5, UpperCaseAndRawBytesAgreeWithTheHexForm) {
    EXPECT_EQ(Md5Hex("abc", true), "900150983CD24FB0D6963F7D28E17F72");
    const auto digest = engine::Md5("abc");
    // The first and last hex pairs for "abc" are 90 and 72, so these two bytes pin the order of
    // the digest.
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
    EXPECT_EQ(engine::HexString(digest), Md5Hex("abc"));
}

TEST(Md5, FileDigestStreamsTheWholeFileAndGivesItsSize) {
    testsupport::TempDir dir;
    // Larger than one read piece, so the pieces must join up.
    std::string content;
    for (int i = 0; i < 20000; ++i) {
        content += "0123456789";
    }
    const auto path = dir.File("big.bin");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is read.
    std::ofstream(path, std::ios::binary) << content;
    int64_t size = -1;
    std::string error;
    const auto digest = engine::Md5OfFile(path, &size, &error);
    ASSERT_TRUE(digest.has_value()) << error;
    EXPECT_EQ(*digest, engine::Md5(content));
    EXPECT_EQ(size, 200000);

    const auto empty = dir.File("empty");
    std::ofstream(empty).close();
    // Size still holds 200000 here, so the 0 expected below has to be written by this call.
    EXPECT_EQ(engine::HexString(*engine::Md5OfFile(empty, &size)), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(size, 0);
}

TEST(Md5, FileThatCannotBeReadGivesNothingAndACause) {
    testsupport::TempDir dir;
    // The second path is the folder itself, which exists but cannot be read as a file.
    for (const auto& path : {dir.File("missing.bin"), dir.Path().string()}) {
        int64_t size = 123;
        std::string error;
        EXPECT_FALSE(engine::Md5OfFile(path, &size, &error).has_value()) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // A failed call leaves the caller's size as it was.
        EXPECT_EQ(size, 123);
    }
}
