#include "shell/company.h"

#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kv::shell {

bool read_company_settings(QString* problem) {
    GlobalContext& g = gv();
    const QString path = g.chemin_data + QStringLiteral("mondrel.mdb");
    try {
        db::Database master = db::Database::open(path, db::OpenMode::ReadOnly);
        db::Recordset rs = master.openRecordset(QStringLiteral("select * from strspecif order by rowid"));
        if (rs.eof()) {
            *problem = QStringLiteral("Les paramètres de la société sont absents de la base « %1 ».").arg(path);
            return false;
        }
        g.cod_ste = rs.text("spe_cod");
        g.nom_ste = rs.text("spe_nom");
        g.pied_ste = rs.text("spe_pied");
        g.mon_ste = rs.text("spe_mon");
        g.btl_ste = rs.text("spe_btl");
        g.cdc_ste = rs.text("spe_cdc");
        g.csg_ste = rs.text("spe_csg");
        g.cns_ste = rs.text("spe_cns");
        g.cod_inst = rs.text("spe_lic");
        g.mon_cpt = rs.text("spe_cpt");
        return true;
    } catch (const db::DbError& e) {
        *problem = QStringLiteral("Impossible de lire les paramètres de la société (%1) :\r\n%2")
                       .arg(path, e.text());
        return false;
    }
}

QString replace_firm_letterheads(const QString& programFolder, const QString& companyName) {
    struct Firm {
        const char* name;
        const char* code;
    };
    static const Firm firms[] = {{"TAMBRIX", "TBX"}, {"KESTRAN SAM", "KSTR"}, {"VELDRIN", "VLD"}};
    const QDir dir(programFolder);
    QString shown;
    for (const Firm& firm : firms) {
        if (companyName != QLatin1String(firm.name)) continue;
        for (const char* name : {"ent_QX.BMP", "ent_QX.JPG", "pied_QX.BMP", "pied_QX.JPG"})
            if (dir.exists(name)) QFile::remove(dir.filePath(name));
        const QString code = QString::fromLatin1(firm.code);
        const auto copy = [&](const QString& from, const QString& to) {
            return QFile::copy(dir.filePath(from), dir.filePath(to));
        };
        if (dir.exists("ent_" + code + ".JPG")) {
            shown = dir.filePath("ent_" + code + ".JPG");
            copy("ent_" + code + ".JPG", "ent_QX.JPG");
        } else if (dir.exists("ent_" + code + ".BMP")) {
            shown = dir.filePath("ent_" + code + ".BMP");
            copy("ent_" + code + ".BMP", "ent_QX.BMP");
        }
        if (dir.exists("pied_" + code + ".JPG")) copy("pied_" + code + ".JPG", "pied_QX.JPG");
        else if (dir.exists("pied_" + code + ".BMP")) copy("pied_" + code + ".BMP", "pied_QX.BMP");
    }
    return shown;
}

}  // namespace kv::shell
