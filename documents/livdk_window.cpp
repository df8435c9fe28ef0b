// The delivery-note extraction window and its end step.
#include "documents/QV_livdk.h"

#include "data/desk_work.h"
#include "data/installation.h"
#include "data/text_file.h"
#include "documents/delivery_note_file.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace kv::documents {
namespace {

// The first line of a start-up file of the program folder, trimmed. Read as a plain file only:
// a pipe, a device or a link in its place is refused, naming it, never waited on nor followed.
QString first_line(const QString& programFolder, const QString& name) {
    const QString path = QDir(programFolder).filePath(name);
    QString problem;
    const QString line = data::program_file_line(programFolder, name, &problem);
    if (!problem.isEmpty()) throw db::DbError(db::err::FileNotFound, problem);
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        throw db::DbError(db::err::FileNotFound, QStringLiteral("Fichier introuvable : ") + path);
    return line;
}

void write_whole(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw db::DbError(db::err::FileNotFound, QStringLiteral("Écriture impossible du fichier ") + path);
}

}  // namespace

QV_livdk::QV_livdk(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_livdk"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Intégration Bon Livraison"));
    trapped([this] { load(); });
}

QV_livdk::~QV_livdk() = default;

void QV_livdk::build() {
    auto* v = new QVBoxLayout(this);
    auto* Frame6 = ui::make_frame(QStringLiteral("Frame6"), QString(), this);
    auto* h = new QHBoxLayout(Frame6);
    h->addWidget(ui::make_label(QStringLiteral("Label29"), QStringLiteral("Saisir le N° de Bon Livraison à intégrer "), Frame6));
    txtchoix = ui::make_edit(QStringLiteral("txtchoix"), 8, Frame6);
    Cmdok = ui::make_button(QStringLiteral("Cmdok"), QStringLiteral("OK"), Frame6);
    Cmdfin = ui::make_button(QStringLiteral("Cmdfin"), QStringLiteral("Fin d'intégration BL"), Frame6);
    h->addWidget(txtchoix);
    h->addWidget(Cmdok);
    h->addWidget(Cmdfin);
    v->addWidget(Frame6);
    DBGrid4 = ui::make_grid(QStringLiteral("DBGrid4"),
                            {{QStringLiteral("pro_ann"), QString()},
                             {QStringLiteral("imm_art"), QStringLiteral("Immatriculation")},
                             {QStringLiteral("ref_art"), QStringLiteral("Référence")},
                             {QStringLiteral("fou_cde"), QStringLiteral("Fournis")},
                             {QStringLiteral("num_dep"), QStringLiteral("dépôt")},
                             {QStringLiteral("tes_vte"), QStringLiteral("vendu")},
                             {QStringLiteral("num_vte"), QStringLiteral("N° Pièce")},
                             {QStringLiteral("dat_vte"), QStringLiteral("Date Pièce")},
                             {QStringLiteral("dat_per"), QStringLiteral("Péremption")},
                             {QStringLiteral("pro_li1"), QStringLiteral("Libellé")}},
                            this);
    DBGrid4->setMinimumWidth(680);  // every column of a gathered unit side by side
    v->addWidget(DBGrid4, 1);
    ui::on_lost_focus(txtchoix, [this] { trapped([&] { txtchoix_LostFocus(); }); });
    connect(Cmdok, &QPushButton::clicked, this, [this] { trapped([&] { Cmdok_Click(); }); });
    connect(Cmdfin, &QPushButton::clicked, this, [this] { trapped([&] { Cmdfin_Click(); }); });
}

void QV_livdk::load() {
    const GlobalContext& g = gv();
    // "CHEMIN.BL" names the exchange folder of the mail step only, which is not offered.
    if (g.nom_ste == QLatin1String("VELDRIN")) chemin_in = first_line(g.chemin_app, QStringLiteral("HALDERWYN.BL"));
    const QDir data(g.chemin_data);
    Db1 = db::Database::open(data.filePath(QStringLiteral("bonliv.mdb")));
    Db2 = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    Db3 = data::open_desk_work_database(g.chemin_user, QStringLiteral("tripro.mdb"));
    Db3.execute(QStringLiteral("delete from tripro"));
    showWork();
    xbl.clear();
    txtchoix->clear();
}

void QV_livdk::showWork() { DBGrid4->bind(Db3.openRecordset(QStringLiteral("select * from tripro order by rowid"))); }

void QV_livdk::txtchoix_LostFocus() {
    if (txtchoix->text().isEmpty()) return;
    txtchoix->setText(delivery_note::note_number(txtchoix->text()));
    if (txtchoix->text() == QLatin1String("000000")) {
        txtchoix->clear();
        txtchoix->setFocus();
    } else {
        Cmdok->setFocus();
    }
}

void QV_livdk::Cmdok_Click() {
    if (!Db3.isOpen()) return;  // the opening stopped on an error
    // The number as the box's leave rule gives it ("3" is the note 000003), also when the button
    // is reached without leaving the box.
    if (txtchoix->text().isEmpty()) {
        txtchoix->setFocus();
        return;
    }
    txtchoix->setText(delivery_note::note_number(txtchoix->text()));
    if (txtchoix->text() == QLatin1String("000000")) {
        txtchoix->clear();
        txtchoix->setFocus();
        return;
    }
    const QString number = txtchoix->text();
    // A note written to a movement file by an earlier run would reach the partner twice.
    if (!gathered_.contains(number)) {
        if (const QString file = delivery_note::movement_file_holding(gv().chemin_data, number); !file.isEmpty()) {
            ui::inform(QStringLiteral("Le Bon Livraison %1 est déjà dans le fichier %2 : il n'est pas intégré une "
                                      "seconde fois")
                           .arg(number, file));
            txtchoix->setFocus();
            return;
        }
    }
    ui::busy_pointer();
    const delivery_note::Gathering r = delivery_note::gather_note(Db1, Db3, Db2.path(), number, gv().cod_ste,
                                                                  gathered_.contains(number));
    ui::default_pointer();
    using O = delivery_note::Gathering::Outcome;
    if (r.outcome != O::Unknown && xbl.isEmpty()) xbl = number;
    if (r.outcome != O::Unknown && r.outcome != O::AlreadyGathered) xmon = r.currency;
    if (r.outcome != O::Gathered && r.outcome != O::NoUnit) {
        ui::inform(r.message);
        txtchoix->setFocus();
        return;
    }
    // A note without a unit left adds nothing; it may be typed again once units stand on it.
    if (r.outcome == O::Gathered) gathered_.insert(number);
    showWork();
    txtchoix->clear();
    txtchoix->setFocus();
}

void QV_livdk::Cmdfin_Click() {
    if (!Db3.isOpen()) return;
    const GlobalContext& g = gv();
    const QString name = delivery_note::movement_file_name(xbl);
    const QString path = QDir(g.chemin_data).filePath(name);
    ui::busy_pointer();
    db::Recordset rows = Db3.openRecordset(QStringLiteral("select * from tripro order by num_vte, ref_art, rowid"));
    // Nothing gathered: no movement file, which the import would read as a delivery without a unit.
    if (rows.eof()) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Aucune ligne à transférer"));
        close();
        return;
    }
    const QByteArray bytes = delivery_note::movement_file(rows);
    write_whole(path, bytes);
    ui::default_pointer();
    rows.moveFirst();
    rows.moveLast();
    ui::inform(QString::number(rows.recordCount()) + QStringLiteral(" produit(s) à transférer"));
    ui::inform(kv::file_done_message(path));
    ui::inform(QStringLiteral("Votre fichier est prêt"));
    if (g.nom_ste == QLatin1String("VELDRIN") &&
        ui::ask_yes_no(QStringLiteral("Enregistrement du fichier sur Halderwyn ? "))) {
        const QString target = QDir(chemin_in).filePath(name);
        ui::inform(QStringLiteral("copie de ") + path + QStringLiteral(" sur ") + target);
        if (QFileInfo::exists(target) && !QFile::remove(target))
            throw db::DbError(db::err::FileNotFound, QStringLiteral("Remplacement impossible du fichier ") + target);
        if (!QFile::copy(path, target))
            throw db::DbError(db::err::FileNotFound, QStringLiteral("Copie impossible vers ") + target);
        // Removed only once the copy stands.
        QFile::remove(path);
    }
    close();
}

}  // namespace kv::documents
