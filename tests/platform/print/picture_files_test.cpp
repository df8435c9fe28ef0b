// The pictures of the program folder: found by name whatever the case, the ".jpg" replacing the
// ".bmp" where asked, and a picture replaced on disk read again by the next run that loads it.
#include "platform/print/picture_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage filled(const QColor& colour) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ProgramPictures, FoundWhateverTheCaseAndReadAgainOnceReplaced) {
    QTemporaryDir dir;
    const QString bmp = QDir(dir.path()).filePath("ENT_qx.BMP");
    ASSERT_TRUE(filled(Qt::blue).save(bmp, "BMP"));
    EXPECT_EQ(kv::print::find_program_picture(dir.path(), "ent_QX", false).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(kv::print::find_program_picture(dir.path(), "pied_QX", false).isNull());
    // The same file name, the same size, another picture: the next load shows the new one.
    ASSERT_TRUE(filled(Qt::red).save(bmp, "BMP"));
    QFile touched(bmp);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_EQ(kv::print::find_program_picture(dir.path(), "ent_QX", false).pixelColor(0, 0), QColor(Qt::red));
    // A readable ".jpg" replaces the ".bmp" only where asked.
    ASSERT_TRUE(filled(Qt::green).save(QDir(dir.path()).filePath("ent_QX.jpg"), "JPG", 100));
    EXPECT_EQ(kv::print::find_program_picture(dir.path(), "ent_QX", false).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_GT(kv::print::find_program_picture(dir.path(), "ent_QX", true).pixelColor(0, 0).green(), 200);
}

}  // namespace
