// The picture loader: what it refuses and why, and the size pictures come out at.
#include "engine/files/PictureFile.h"
#include "engine/render/Texture.h"
#include "support/World.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PictureFile;

namespace {

// Write callback for stb_image_write. The library may hand over one picture in several pieces, so
// each call adds to the end of the vector passed as context instead of replacing it.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// A w x h picture: red rising left to right, green bottom to top (as stored, top row first).
std::vector<std::uint8_t> Encode(int w, int h, bool jpeg) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
            // The divisor is w - 1 so the last column reaches exactly 255, and max keeps a picture
            // one pixel wide from dividing by zero.
            p[0] = static_cast<std::uint8_t>(255 * x / std::max(1, w - 1));
            // Stored row 0 gets 255 and the last row 0: with h = 8, y = 7 gives 255 - 255 * 7 / 7
            // = 0. RowsRunBottomToTop checks these exact end values.
            p[1] = static_cast<std::uint8_t>(255 - 255 * y / std::max(1, h - 1));
            p[2] = 40;
        }
    }
    std::vector<std::uint8_t> out;
    if (jpeg) {
        // JPEG is lossy even at quality 90, so tests on JPEG output compare sizes and leave exact
        // colours to PNG.
        stbi_write_jpg_to_func(AppendBytes, &out, w, h, 3, rgb.data(), 90);
    } else {
        // The last argument is the row stride in bytes; rows are packed, three bytes per pixel
        // with no padding.
        stbi_write_png_to_func(AppendBytes, &out, w, h, 3, rgb.data(), w * 3);
    }
    return out;
}

// The stream closes on return, so the bytes are on file before a test reads them. An empty vector
// still creates the file, with length zero.
void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A PNG whose header claims w x h (the IHDR fields; stb_image does not check the CRC).
std::vector<std::uint8_t> DeclaringPng(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> png = Encode(4, 4, false);
    for (int i = 0; i < 4; ++i) {
        // Width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and
        // 4-byte type; height follows at 20. Both are big-endian: 30000 is 0x7530, written as 00
        // 00 75 30. The pixel data stays that of a 4 x 4 picture.
        png[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[static_cast<std::size_t>(20 + i)] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

// A JPEG whose frame header (SOF0) claims w x h.
std::vector<std::uint8_t> DeclaringJpeg(std::uint16_t w, std::uint16_t h) {
    std::vector<std::uint8_t> jpg = Encode(8, 8, true);
    // Starts after the two-byte start-of-image marker; the bound keeps i + 8, the last byte
    // written, inside the vector.
    for (std::size_t i = 2; i + 9 < jpg.size(); ++i) {
        if (jpg[i] == 0xff && jpg[i + 1] == 0xc0) {
            // After the marker come two length bytes and one precision byte, so the sizes start at
            // i + 5, height before width.
            jpg[i + 5] = static_cast<std::uint8_t>(h >> 8);
            jpg[i + 6] = static_cast<std::uint8_t>(h);
            jpg[i + 7] = static_cast<std::uint8_t>(w >> 8);
            jpg[i + 8] = static_cast<std::uint8_t>(w);
            break;
        }
    }
    return jpg;
}

struct Folder {
    Folder() : dir(test::MakeTempDir("picture")) {}
    ~Folder() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

}  // namespace

TEST(PictureFileTest, ReadsWhatIsAPictureAndRefusesTheRestWithAReason) {
    Folder f;
    const fs::path d = f.dir;
    Write(d / "photo.png", Encode(30, 20, false));
    Write(d / "photo.jpg", Encode(30, 20, true));
    Write(d / "huge.png", DeclaringPng(30000, 30000));
    // Only 120,000 pixels, far fewer than the 2048 x 1024 picture that decodes in a later test, so
    // the long side alone has to cause the refusal.
    Write(d / "wide.png", DeclaringPng(12000, 10));
    Write(d / "huge.jpg", DeclaringJpeg(30000, 30000));
    // Half the file keeps the signature and a believable 64 x 64 header, so the failure comes from
    // the pixel data.
    std::vector<std::uint8_t> cut = Encode(64, 64, false);
    cut.resize(cut.size() / 2);
    Write(d / "cut.png", cut);
    Write(d / "notes.png", {'h', 'e', 'l', 'l', 'o', '\n'});
    Write(d / "empty.png", {});
    Write(d / "anim.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0});
    // A folder with a picture's extension: the name must not decide what it is.
    fs::create_directory(d / "album.png");
    fs::create_symlink(d / "photo.png", d / "link.png");
    // A symlink can be made before its target exists, which lets the two links point at each
    // other.
    fs::create_symlink(d / "loop-b.png", d / "loop-a.png");
    fs::create_symlink(d / "loop-a.png", d / "loop-b.png");
    fs::create_symlink(d / "gone.png", d / "dangling.png");

    struct Case {
        fs::path path;
        // Otherwise a piece of text the error must contain, not the whole message.
        const char* reason;   // nullptr: reads, 30 x 20
    };
    const Case cases[] = {
        {d / "photo.png", nullptr},
        {d / "photo.jpg", nullptr},
        {d / "link.png", nullptr},               // a symlink to a regular file is that file
        {d / "sub" / ".." / "photo.png", "does not exist"},   // resolved as the system does: no "sub"
        {d / "huge.png", "declares 30000 x 30000 pixels"},
        {d / "wide.png", "declares 12000 x 10 pixels"},
        {d / "huge.jpg", "declares 30000 x 30000 pixels"},
        {d / "cut.png", "cannot be decoded"},
        {d / "notes.png", "is not a PNG or JPEG picture"},
        {d / "anim.gif", "is not a PNG or JPEG picture"},
        {d / "empty.png", "is empty"},
        {d / "album.png", "is a folder"},
        {d / "missing.png", "does not exist"},
        {d / "dangling.png", "does not exist"},
        {d / "loop-a.png", "symlink loop"},
        {"/dev/null", "not a regular file"},
        {"", "no path given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const engine::PictureRead read = PictureFile::Read(c.path);
        if (!c.reason) {
            // ASSERT because the lines below dereference picture; a failure here ends the whole
            // test, later cases included.
            ASSERT_TRUE(read) << read.error;
            EXPECT_EQ(read.picture->width, 30);
            EXPECT_EQ(read.picture->height, 20);
            // Four bytes per pixel although the encoded files hold three channels: alpha is added
            // on reading.
            EXPECT_EQ(read.picture->rgba.size(), 30u * 20u * 4u);
        } else {
            EXPECT_FALSE(read);
            EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        }
    }
}

// Rows come out bottom to top, the way Texture holds them: the picture's top row is green.
TEST(PictureFileTest, RowsRunBottomToTop) {
    const auto png = Encode(8, 8, false);
    const engine::PictureRead read = PictureFile::Decode(png);
    ASSERT_TRUE(read) << read.error;
    const auto& px = read.picture->rgba;
    // Row 7 of 8 at 4 bytes per pixel starts at byte 224; adding 1 picks the green channel.
    const std::size_t topRow = static_cast<std::size_t>(7 * 8 * 4);
    EXPECT_EQ(px[topRow + 1], 255) << "green at the top";
    EXPECT_EQ(px[1], 0) << "no green at the bottom";
}

TEST(PictureFileTest, TheLongerSideIsScaledTo1024) {
    struct Case {
        int w, h, expectW, expectH;
    };
    // Small pictures are not enlarged. For 5000 x 3 the short side would be 3 * 1024 / 5000, about
    // 0.6, and must come out as 1, since 0 would leave no picture.
    const Case cases[] = {{2048, 1024, 1024, 512}, {1024, 2048, 512, 1024}, {300, 200, 300, 200},
                          {1024, 1024, 1024, 1024}, {5000, 3, 1024, 1}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        PictureFile::ScaleToFit(c.w, c.h, 1024, w, h);
        EXPECT_EQ(w, c.expectW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.expectH) << c.w << " x " << c.h;
    }
    // And through a real decode, for the two that matter.
    const engine::PictureRead big = PictureFile::Decode(Encode(2048, 1024, false));
    ASSERT_TRUE(big) << big.error;
    EXPECT_EQ(big.picture->width, 1024);
    EXPECT_EQ(big.picture->height, 512);
    EXPECT_EQ(big.picture->rgba.size(), 1024u * 512u * 4u);
    const engine::PictureRead small = PictureFile::Decode(Encode(300, 200, true));
    ASSERT_TRUE(small) << small.error;
    EXPECT_EQ(small.picture->width, 300);
    EXPECT_EQ(small.picture->height, 200);
}

TEST(PictureFileTest, TextureIsAColourPictureOrNothingWithTheReason) {
    Folder f;
    Write(f.dir / "p.png", Encode(16, 8, false));
    std::string error;
    auto texture = PictureFile::LoadTexture(f.dir / "p.png", &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 8);
    EXPECT_TRUE(texture->srgb);
    EXPECT_TRUE(texture->mipmaps);
    EXPECT_FALSE(texture->isPlaceholder);

    // The same error string is passed again, this time with the folder itself as the path, so it
    // must now hold this failure's reason.
    EXPECT_EQ(PictureFile::LoadTexture(f.dir, &error), nullptr);
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    EXPECT_NE(error.find(f.dir.string()), std::string::npos) << "the reason names the file: " << error;
}
