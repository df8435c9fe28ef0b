#pragma once
// A delivery company with the exchange folder of the delivery files, and the operator's path
// through the window: "Fichier BL", the order, the file number, its reading.
#include "tests/purchasing/deliveries_fixture.h"

#include <QDir>

namespace kv::test::deliveries {

inline const char* const kHeader =
    "immat-mondrel,immat_frs,reference,lot,LPP,nho,peremption,num-ste,type-doc,no-doc,date-doc,no-client,nom-client,"
    "P-Vente,tarif\r\n";

class DeliveryFileTest : public DeliveryCompany {
protected:
    void SetUp() override {
        DeliveryCompany::SetUp();
        folder = inst->program() + "/echange/";
        QDir().mkpath(folder);
        QFile chemin(inst->program() + "/CHEMIN.BL");
        ASSERT_TRUE(chemin.open(QIODevice::WriteOnly));
        chemin.write((folder + "\r\n").toUtf8());
    }
    QString writeFile(const QString& number, const QByteArray& body) {
        const QString path = folder + "MVTBL" + number + ".csv";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kHeader);
        f.write(body);
        return path;
    }
    // The operator picks "Fichier BL", the order, the file, reads it and validates the note.
    void readFile(const QString& order, const QString& number) {
        openDelivery();
        click(lw, "Option1_1");
        EXPECT_TRUE(lshown("Frame6"));
        type_into(lw, "txtcde", order);
        type_into(lw, "txtchoix", number);
        click(lw, "cmdok2");
    }
    // One unit line: supplier number, reference, lot, price, note number (dated 15/03/2024).
    static QByteArray unitLine(const QString& imm, const QString& ref, const QString& lot = "L1",
                               const QString& price = "10", const QString& note = "BLF") {
        return QStringLiteral("%1,,%2,%3,,,2026/08,,BL,%4,15/03/2024,C1,CLINIQUE,%5,H\r\n")
            .arg(imm, ref, lot, note, price)
            .toUtf8();
    }
    // The note validated and the file integrated, as the operator clicks.
    void integrate() {
        click(lw, "cmdvalide");
        click(lw, "Cmdint");
        settle();
    }
    QString folder;
};

}  // namespace kv::test::deliveries
