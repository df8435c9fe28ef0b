#include "reservation/demo_reservations.h"

#include "reservation/resa_store.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <vector>

namespace kv::reservation {

namespace {

// A printed form of the reception and loan letters: a picture the prints lay on the page at
// `top` (twips from the page's top), its captions where the prints write their values. Drawn
// at 96 dots per inch, 15 twips a dot, as wide as an A4 page.
struct FormCaption {
    int x, y;  // twips on the page
    const char* text;
};

bool write_demo_form(const QString& path, int top, const char* title, const std::vector<FormCaption>& captions) {
    constexpr double kTwipsPerDot = 15.0;
    QImage page(794, static_cast<int>((15800 - top) / kTwipsPerDot), QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(Qt::black);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(40, 4, 714, 40), Qt::AlignCenter, QString::fromUtf8(title));
        p.drawRect(QRectF(40, 48, 714, page.height() - 60));
        f.setPixelSize(15);
        f.setBold(false);
        p.setFont(f);
        for (const FormCaption& c : captions)
            p.drawText(QPointF(c.x / kTwipsPerDot, (c.y - top) / kTwipsPerDot + 14), QString::fromUtf8(c.text));
    }
    return page.save(path, "JPG");
}

// The forms of the loan requests and of the two reception letters of the users of every
// zone ("X"), the demo's reception desk.
void make_demo_forms(const QString& programFolder) {
    const QDir dir(programFolder);
    write_demo_form(dir.filePath(QStringLiteral("resa_frs_1.jpg")), 1800, "DEMANDE DE PRET DE MATERIEL",
                    {{1100, 2450, "Fournisseur :"}, {5800, 2450, "Demandeur :"}, {1100, 3100, "Date :"},
                     {1100, 4600, "Matériel demandé :"}, {1100, 8700, "Livraison le :"}, {1100, 9100, "Livré à :"},
                     {1100, 11000, "Interventions :"}, {1100, 13350, "Retour le :"}});
    write_demo_form(dir.filePath(QStringLiteral("resa_frs_2.jpg")), 1800, "DEMANDE DE PRET DE MATERIEL (suite)",
                    {{1100, 2450, "Fournisseur :"}, {5800, 2450, "Demandeur :"}, {1100, 3100, "Date :"},
                     {1100, 13350, "Retour le :"}});
    write_demo_form(dir.filePath(QStringLiteral("acc_X.jpg")), 500, "ACCUSE DE RECEPTION DE MATERIEL EN PRET",
                    {{4000, 2900, "Client :"}, {4000, 3400, "Demandeur :"}, {1000, 6600, "Chirurgien :"},
                     {1000, 7150, "Intervention le :"}, {1000, 7700, "Livraison le :"}, {1000, 8250, "Matériel :"},
                     {1000, 8800, "Retour le :"}});
    write_demo_form(dir.filePath(QStringLiteral("ver_X.jpg")), 500, "VERIFICATION DU MATERIEL RECU",
                    {{6500, 1900, "Livraison le :"}, {4000, 2900, "Client :"}, {4000, 3400, "Demandeur :"},
                     {1000, 5500, "Chirurgien :"}, {1000, 6050, "Intervention le :"}, {1000, 6600, "Matériel :"}});
}

// The command files of the planning export. The demo company has no planning tool: its
// import commands are the system's "true", so that the export runs to its end; an installation
// puts its planning tool's import commands there.
void write_demo_planning_commands(const QString& programFolder) {
    const QDir dir(programFolder);
    for (const QString& name : {QStringLiteral("planning_client.txt"), QStringLiteral("planning_intervention.txt")}) {
        QFile f(dir.filePath(name));
        if (f.exists()) continue;
        if (f.open(QIODevice::WriteOnly | QIODevice::Text)) f.write("true\n");
    }
}

}  // namespace

void fill_demo_reservations(const data::InstallationPaths& paths) {
    make_demo_forms(paths.program);
    write_demo_planning_commands(paths.program);
    db::Database resa = db::Database::open(QDir(paths.data).filePath(QStringLiteral("reservation.mdb")));
    const ResaScope company{QStringLiteral("N"), QStringLiteral("X"), QStringLiteral("ADM"), QString()};
    const data::NumberRequest request = number_request(paths.data, company);
    const QDate today = QDate::currentDate();
    const auto d = [&](int days) { return today.addDays(days).toString(QStringLiteral("dd/MM/yyyy")); };

    // A knee prosthesis series at the Clinique du Parc: two poses, three sets lent.
    ResaHeader h;
    h.num_clt = QStringLiteral("000001");
    h.nom_clt = QStringLiteral("CLINIQUE DU PARC");
    h.nom_emetteur = QStringLiteral("Dr MARTIN");
    h.date = d(0);
    h.liv_date = d(5);
    h.liv_heure = QStringLiteral("08:30");
    h.liv_lieu_num = QStringLiteral("000001");
    h.liv_lieu_nom = QStringLiteral("CLINIQUE DU PARC");
    h.liv_lieu_ad = {QStringLiteral("Bloc opératoire"), QStringLiteral("12 rue des Lilas"), QString(),
                     QString(), QStringLiteral("69006 LYON")};
    h.retour_date = d(9);
    h.retour_lieu_nom = h.liv_lieu_nom;
    h.retour_lieu_ad = h.liv_lieu_ad;
    const QString first = create_reservation(resa, request, h);
    add_material(resa, first,
                 {QStringLiteral("ANC-GEN-01"), QStringLiteral("Ancillaire genou primaire\r\nBoîte fémorale\r\nBoîte tibiale"),
                  QStringLiteral("000001"), QStringLiteral("ORTHOGENESE SA"), true,
                  QStringLiteral("Stériliser à réception")});
    add_material(resa, first,
                 {QStringLiteral("IMP-GEN-T3"), QStringLiteral("Implants genou taille 3"), QStringLiteral("000001"),
                  QStringLiteral("ORTHOGENESE SA"), true, QString()});
    add_material(resa, first,
                 {QStringLiteral("MOT-02"), QStringLiteral("Moteur chirurgical\r\nbatteries x2"), QStringLiteral("000002"),
                  QStringLiteral("ARTICULA IMPLANTS"), false, QStringLiteral("Prévoir batteries chargées")});
    add_intervention(resa, first,
                     {d(6), QStringLiteral("C01"), QStringLiteral("Antoine BERTRAND"),
                      {QStringLiteral("001"), QStringLiteral("002"), QString(), QString(), QString()}});
    add_intervention(resa, first,
                     {d(8), QStringLiteral("C02"), QStringLiteral("Hélène FAURE"),
                      {QStringLiteral("001"), QStringLiteral("003"), QString(), QString(), QString()}});
    maj_dispo(resa, first);

    // A hip revision at the Hôpital Saint Joseph: one pose, one set still to be confirmed.
    ResaHeader h2;
    h2.num_clt = QStringLiteral("000003");
    h2.nom_clt = QStringLiteral("HOPITAL SAINT JOSEPH");
    h2.nom_emetteur = QStringLiteral("Mme LEROY");
    h2.date = d(1);
    h2.liv_date = d(12);
    h2.liv_lieu_num = QStringLiteral("000003");
    h2.liv_lieu_nom = QStringLiteral("HOPITAL SAINT JOSEPH");
    h2.liv_lieu_ad = {QStringLiteral("Pharmacie"), QStringLiteral("26 boulevard de Louvain"), QString(), QString(),
                      QStringLiteral("13008 MARSEILLE")};
    h2.retour_date = d(15);
    h2.retour_lieu_nom = h2.liv_lieu_nom;
    h2.retour_lieu_ad = h2.liv_lieu_ad;
    const QString second = create_reservation(resa, request, h2);
    add_material(resa, second,
                 {QStringLiteral("ANC-HAN-REV"), QStringLiteral("Ancillaire révision hanche"), QStringLiteral("000002"),
                  QStringLiteral("ARTICULA IMPLANTS"), false, QString()});
    add_intervention(resa, second,
                     {d(14), QStringLiteral("C03"), QStringLiteral("Olivier MERCIER"),
                      {QStringLiteral("001"), QString(), QString(), QString(), QString()}});
    maj_dispo(resa, second);
    resa.close();
}

}  // namespace kv::reservation
