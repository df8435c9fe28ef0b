// The small files of the program folder that name a folder (the delivery files' exchange
// folder, the accounting's folder) are read as plain files only: a pipe or a link put in their
// place is refused at once, the file named, never waited on nor followed.
#include "accounting/trsfac_copy.h"
#include "purchasing/gesfouliv_import.h"
#include "tests/support/pipe_watch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(PlainProgramFiles, APipeOrALinkInThePlaceOfAFolderFileIsRefusedAtOnceAndNamed) {
    struct Reader {
        const char* file;
        std::function<QString(const QString& program, QString* problem)> read;
    };
    const std::vector<Reader> readers = {
        {"CHEMIN.BL", [](const QString& p, QString* problem) { return kv::purchasing::delivery_folder(p, problem); }},
        {"chemin_compta.txt",
         [](const QString& p, QString* problem) { return kv::accounting::accounting_folder(p, problem); }},
    };
    struct Stand {
        const char* what;
        bool pipe;
        QString said;
    };
    const std::vector<Stand> stands = {
        {"pipe", true, "n'est pas un fichier ordinaire (tube ou périphérique) : il n'est pas lu"},
        {"link", false, "est un lien vers un autre fichier : il n'est pas lu"},
    };
    for (const Reader& r : readers) {
        for (const Stand& s : stands) {
            SCOPED_TRACE(std::string(r.file) + " as a " + s.what);
            QTemporaryDir root;
            ASSERT_TRUE(root.isValid());
            const QString program = root.filePath("korvalis");
            ASSERT_TRUE(QDir().mkpath(program + "/echange"));
            const QString path = QDir(program).filePath(r.file);
            if (s.pipe) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            } else {
                // A file of another folder that names a folder of its own: never taken.
                const QString elsewhere = root.filePath("ailleurs.txt");
                write_file(elsewhere, root.filePath("ailleurs").toUtf8() + "\r\n");
                ASSERT_TRUE(QFile::link(elsewhere, path));
            }
            QElapsedTimer clock;
            clock.start();
            QString problem, folder;
            {
                const kv::test::PipeWatch watch(path, 20);
                folder = r.read(program, &problem);
                EXPECT_FALSE(watch.unblocked()) << "the reader waited on the pipe";
            }
            EXPECT_LT(clock.elapsed(), 15000);
            EXPECT_EQ(folder, QString());
            EXPECT_TRUE(problem.startsWith(
                QStringLiteral("Le fichier « %1 » du dossier du programme %2").arg(r.file, s.said)))
                << problem.toStdString();
            // Put back as a plain file, it is read again.
            ASSERT_TRUE(QFile::remove(path));
            write_file(path, "echange/\r\n");
            problem.clear();
            EXPECT_EQ(QDir::cleanPath(r.read(program, &problem)), QDir::cleanPath(program + "/echange"));
            EXPECT_EQ(problem, QString());
        }
    }
}

// The accounting's folder is decoded as every outside text file: a line written in Windows-1252
// ("comptabilité" from an older workstation) names that folder, as one in UTF-8 does.
TEST(PlainProgramFiles, TheAccountingFolderLineIsDecodedAsEveryTextFile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.path();
    for (const QByteArray& line : {QByteArray("comptabilit\xE9\r\n"), QByteArray("comptabilit\xC3\xA9\r\n")}) {
        SCOPED_TRACE(line.toHex().toStdString());
        write_file(program + "/chemin_compta.txt", line);
        QString problem;
        EXPECT_EQ(kv::accounting::accounting_folder(program, &problem), program + QStringLiteral("/comptabilité/"));
        EXPECT_EQ(problem, QString());
    }
}

}  // namespace
