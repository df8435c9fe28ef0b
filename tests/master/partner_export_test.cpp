// The CSV export of the supplier and client lists, checked byte for byte.
#include "master/QV_fouges.h"
#include "master/partner_export.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "tests/master/suppliers_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

using kv::master::QV_fouges;
using kv::ui::Answer;
using kv::ui::DataGrid;

namespace {

// Ends in CRLF, so a test appends its rows directly, and the constant alone is the whole file
// expected for an empty list.
const QByteArray kSupplierHeader =
    "code_fournisseur,nom_fournisseur,Responsable,adresse1,adresse2,adresse3,adresse4,mail\r\n";

class PartnerExport : public kv::test::suppliers::SupplierCompany {
protected:
    void SetUp() override {
        SupplierCompany::SetUp();
        // The requested paths are recorded outside the fixture, so they are cleared here;
        // otherwise a path left by an earlier test would count in this one.
        kv::spreadsheet::clear_requested_paths();
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down. The QPointer is null if no window
        // was opened or it is already destroyed, and deleting null does nothing.
        delete w.data();
        SupplierCompany::TearDown();
    }
    // Builds the name without export_file_path, so the tests check the naming independently, with
    // the day's date as in FOURNISSEURS_20240131.csv.
    QString todayFile(const QString& prefix) const {
        return QDir(inst->data()).filePath(prefix + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    }
    // Call once per test: a second call would overwrite w, and TearDown deletes only the window w
    // points to. Later exports go through clickExport.
    QByteArray exported() {
        w = new QV_fouges;
        w->show();
        return clickExport();
    }
    // Reads without text translation, so the CRLF endings are compared as written. A missing file
    // yields a marker text that cannot pass for an empty file.
    QByteArray clickExport() {
        kv::test::click(w, "cmdexcel");
        QFile f(todayFile("FOURNISSEURS_"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    QPointer<QV_fouges> w;
};

TEST(PartnerExportLayout, FileNameAndColumns) {
    using namespace kv::master;
    // One folder ends with a slash and the next does not; both must give a single separator.
    EXPECT_EQ(export_file_path("/data/", supplier_export_layout(), QDate(2024, 1, 31)),
              "/data/FOURNISSEURS_20240131.csv");
    EXPECT_EQ(export_file_path("/data", client_export_layout(), QDate(2024, 1, 31)), "/data/Client_20240131.csv");
    EXPECT_EQ(client_export_layout().header.join(","),
              "Code,Nom,Responsable,Adresse1,Adresse2,Adresse3,Adresse4,Adresse5,Tel,Tel,Fax,Fax,Famille,depot,zone,"
              "rep,reglt,compta");
    EXPECT_EQ(client_export_layout().fields.size(), 18);
    // The header repeats Tel and Fax, so only the field order at positions 8 to 11 tells which
    // number goes under which title.
    EXPECT_EQ(client_export_layout().fields.mid(8, 4),
              (QStringList{"clt_tel1", "clt_tel2", "clt_fax1", "clt_fax2"}));
    EXPECT_EQ(client_export_layout().fields.last(), "clt_ccmx");
    EXPECT_EQ(supplier_export_layout().fields,
              (QStringList{"fou_cod", "fou_nom", "fou_resp", "fou_l1", "fou_l2", "fou_l3", "fou_l4", "fou_mail"}));
}

TEST_F(PartnerExport, SupplierFileByteForByte) {
    db.execute(QString::fromUtf8(
        "insert into strfournis (fou_cod, fou_nom, fou_resp, fou_l1, fou_l2, fou_l3, fou_l4, fou_l5, fou_mail) values "
        "('000002', 'ARTICULA, IMPLANTS', '=HYPERLINK(\"x\")', 'Rue de l''Église', NULL, '', 'BP \"12\"', 'LYON', "
        "'@adv'), "
        "('000001', 'ORTHOGENESE', '-Mme ROUSSEAU', 'ZI des Vignes', 'Bât. 2', '', '', 'LYON', 'a@b.fr')"));
    // Rows come out by code although inserted in reverse. A leading =, - or @ gets an apostrophe
    // first, then a field holding a comma or quote is quoted with its quotes doubled:
    // =HYPERLINK("x") becomes '=HYPERLINK("x") and then "'=HYPERLINK(""x"")". NULL and '' both
    // give an empty field, and accented letters take one byte each.
    const QByteArray expected = kSupplierHeader +
                                "000001,ORTHOGENESE,'-Mme ROUSSEAU,ZI des Vignes,B\xE2t. 2,,,a@b.fr\r\n"
                                "000002,\"ARTICULA, IMPLANTS\",\"'=HYPERLINK(\"\"x\"\")\",Rue de l'\xC9glise,,,"
                                "\"BP \"\"12\"\"\",'@adv\r\n";
    EXPECT_EQ(exported(), expected);
    const QString path = todayFile("FOURNISSEURS_");
    EXPECT_EQ(messages->texts(), QStringList{"FICHIER " + path + "TERMINE"});
    EXPECT_EQ(kv::spreadsheet::requested_paths(), QStringList{path});
}

TEST_F(PartnerExport, EmptyListGivesTheHeaderAlone) {
    addSupplier("000001", "ALPHA");
    w = new QV_fouges;
    w->show();
    // No supplier matches ZZZ, yet the file is still written and opened.
    kv::test::type_into(w, "selnom", "ZZZ");
    EXPECT_EQ(clickExport(), kSupplierHeader);
    EXPECT_EQ(kv::spreadsheet::requested_paths().size(), 1);
}

TEST_F(PartnerExport, FollowsTheListOnScreenAndReplacesTheFile) {
    addSupplier("000001", "ZETA");
    addSupplier("000002", "ALPHA");
    addSupplier("000003", "MU");
    EXPECT_EQ(exported(), kSupplierHeader + "000001,ZETA,,,,,,\r\n000002,ALPHA,,,,,,\r\n000003,MU,,,,,,\r\n");
    w->findChild<DataGrid*>("DBGrid1")->clickHeader(1);  // by name
    // Comparing the whole content shows that the second export replaced the file of the same name
    // instead of adding to it.
    EXPECT_EQ(clickExport(), kSupplierHeader + "000002,ALPHA,,,,,,\r\n000003,MU,,,,,,\r\n000001,ZETA,,,,,,\r\n");
    messages->answer(Answer::No);  // declined modification: the list holds that supplier only
    // Rows count from zero: after the sort by name, row 1 is MU, code 000003. The answer is queued
    // beforehand because the activation asks the question.
    w->findChild<DataGrid*>("DBGrid1")->activateRow(1);
    EXPECT_EQ(clickExport(), kSupplierHeader + "000003,MU,,,,,,\r\n");
    // The proposed code is not disturbed by the export having gone through the list.
    kv::test::click(w, "cmdajout");
    EXPECT_EQ(kv::test::find<QLineEdit>(w, "Txtcod")->text(), "000004");
}

TEST_F(PartnerExport, ClientLayoutThroughTheSameProcedure) {
    QStringList columns;
    for (const QString& f : kv::master::client_export_layout().fields) columns << f + " text";
    db.execute("create table export_clients (" + columns.join(", ") + ")");
    QStringList names = kv::master::client_export_layout().fields;
    QVariantList values;
    // Numbered values, v1 to v18, make a swapped or missing column visible in the output.
    for (int i = 0; i < names.size(); ++i) values << QStringLiteral("v%1").arg(i + 1);
    values[2] = "FICHE SUPPRIMEE";
    // Index 8 is clt_tel1, the first Tel column; its leading + must get the apostrophe too.
    values[8] = "+33 4 72 11 20 30";
    QStringList marks(names.size(), "?");
    db.execute("insert into export_clients (" + names.join(",") + ") values (" + marks.join(",") + ")", values);
    auto rs = db.openRecordset("select * from export_clients");
    rs.moveLast();
    const QString path = kv::master::export_partner_list(rs, kv::master::client_export_layout());
    EXPECT_EQ(path, todayFile("Client_"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("Code,Nom,Responsable,Adresse1,Adresse2,Adresse3,Adresse4,Adresse5,Tel,Tel,Fax,Fax,Famille,"
                         "depot,zone,rep,reglt,compta\r\n"
                         "v1,v2,FICHE SUPPRIMEE,v4,v5,v6,v7,v8,'+33 4 72 11 20 30,v10,v11,v12,v13,v14,v15,v16,v17,"
                         "v18\r\n"));
}

TEST_F(PartnerExport, MissingFolderIsReportedAndNothingIsOpened) {
    addSupplier("000001", "ALPHA");
    auto rs = db.openRecordset("select * from strfournis");
    // This subfolder is never created, so the export cannot write its file there.
    kv::gv().chemin_data = QDir(inst->data()).filePath("absent/");
    EXPECT_EQ(kv::master::export_partner_list(rs, kv::master::supplier_export_layout()), QString());
    // Stops the test when there is no message, so last() below has one to read.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->last().startsWith("L'erreur suivante s'est produite:")) << messages->last().toStdString();
    EXPECT_TRUE(kv::spreadsheet::requested_paths().isEmpty());
    // The busy pointer must be released on the failure path as well.
    EXPECT_FALSE(kv::ui::pointer_busy());
}

}  // namespace
