#include "shell/company.h"

#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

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

namespace {

// The name under which a file of the program folder stands, whatever the case the workstation
// gave it ("ent_TBX.jpg" for "ent_TBX.JPG"); empty when there is none.
QString entry_named(const QStringList& entries, const QString& wanted) {
    for (const QString& n : entries)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return {};
}

}  // namespace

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
        const QString code = QString::fromLatin1(firm.code);
        // The firm's picture of a role, JPG preferred, takes the company-code name. A role whose
        // firm picture is missing keeps the company-code pictures it has: the editions print
        // them still. The editions find the pictures without regard to case: so are they found
        // here, and once the firm's picture stands under its name every other company-code
        // picture of the role goes, whatever the case of its name, so that none is printed in
        // its place.
        const auto place = [&](const QString& role) {
            const QStringList entries = dir.entryList(QDir::Files);
            for (const char* ext : {".JPG", ".BMP"}) {
                const QString from = entry_named(entries, role + code + QLatin1String(ext));
                if (from.isEmpty()) continue;
                const QString target = role + QStringLiteral("QX") + QLatin1String(ext);
                // Copied beside its place first, then renamed over it: a copy that fails leaves
                // the company's picture as it was.
                const QString copy = dir.filePath(QStringLiteral(".") + target + QStringLiteral(".copie"));
                QFile::remove(copy);
                if (!QFile::copy(dir.filePath(from), copy) ||
                    std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(dir.filePath(target)).constData()) != 0) {
                    QFile::remove(copy);
                    return dir.filePath(from);
                }
                for (const QString& n : dir.entryList(QDir::Files)) {
                    if (n == target) continue;
                    for (const char* e : {".BMP", ".JPG"})
                        if (n.compare(role + QStringLiteral("QX") + QLatin1String(e), Qt::CaseInsensitive) == 0)
                            QFile::remove(dir.filePath(n));
                }
                return dir.filePath(from);
            }
            return QString();
        };
        shown = place(QStringLiteral("ent_"));
        place(QStringLiteral("pied_"));
    }
    return shown;
}

}  // namespace kv::shell
