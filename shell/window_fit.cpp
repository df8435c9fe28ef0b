#include "shell/window_fit.h"

#include "data/schema.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/typed_text.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QAction>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionMenuItem>
#include <QTabBar>
#include <QVBoxLayout>
#include <QVariant>
#include <QWindow>
#include <climits>
#include <algorithm>
#include <tuple>
#include <vector>

namespace kv {
namespace {

// Long fields (addresses, designations) are not shown whole: the box scrolls past this.
constexpr int kWidestBoxInCharacters = 40;
// Codes and numbers are read as capitals and digits: short fields are measured wide.
constexpr int kShortField = 12;

// Least caption a window manager gives a window: a window placed with less room above it
// would have its caption, and the only handle that moves it, above the screen.
constexpr int kLeastCaption = 32;

QMargins framed_by(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return handle && w->isVisible() ? handle->frameMargins() : QMargins();
}

// The frame and caption the window manager puts around a top-level window, read from the
// platform: this window's own once it is framed, else that of another window of the program
// already framed (one window manager frames them all alike). A window manager that has framed
// nothing yet, and the offscreen screen of the tests, count a caption and thin borders.
QMargins frame_margins(const QWidget* window) {
    QMargins m = framed_by(window);
    if (m.isNull())
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top == window || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip) continue;
            const QMargins other = framed_by(top);
            if (other.top() > m.top()) m = other;
        }
    if (m.isNull()) return {8, kLeastCaption, 8, 8};
    m.setTop(std::max(m.top(), kLeastCaption));
    return m;
}

// The main window's menu bar stays within reach: the other windows open below it, so that
// however they are stacked none covers it.
int below_the_main_menu(const QWidget* window) {
    int bottom = INT_MIN;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(top);
        if (!main || main == window || !main->isVisible() || main->isMinimized()) continue;
        QMenuBar* bar = main->menuBar();
        if (!bar || !bar->isVisible()) continue;
        bottom = std::max(bottom, bar->mapToGlobal(QPoint(0, bar->height())).y());
    }
    return bottom;
}

// Internals of Qt's own controls (scroll bars of a grid, the editor of a combo) are not the
// window's frames: their hiding is not counted.
bool inside_a_control(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(p)) continue;
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    }
    return false;
}

// The width a menu bar needs to show every top menu on one row, measured as the bar lays
// out its items.
int menu_bar_width(QMenuBar* bar) {
    QStyle* st = bar->style();
    const QFontMetrics fm = bar->fontMetrics();
    const int spacing = st->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    int width = 2 * (st->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
                     st->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar));
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        QStyleOptionMenuItem option;
        option.initFrom(bar);
        option.text = action->text();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        const QSize text = fm.size(Qt::TextShowMnemonic, action->text());
        width += st->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, bar).width() + spacing;
    }
    return width + spacing;
}

void invalidate_layouts(QWidget* window) {
    const auto children = window->findChildren<QWidget*>();
    // Deepest first, so each frame's new size reaches the layout around it.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->isWindow()) continue;
        if (QLayout* l = (*it)->layout()) l->invalidate();
        (*it)->updateGeometry();
    }
    if (QLayout* l = window->layout()) l->invalidate();
}

// The widgets the handlers may show: every hidden part of the window's own layout.
QList<QWidget*> hidden_parts(QWidget* window) {
    QList<QWidget*> hidden;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow() && w->isHidden() && !inside_a_control(w, window)) hidden << w;
    return hidden;
}

// The content of a window that fit_window put in a scrolled area, or nullptr.
QWidget* scrolled_content(QWidget* window) {
    return window->property("kv_scrolled_content").value<QWidget*>();
}

// Puts the window's content in a scrolled area filling the window: a content taller or wider
// than the screen then scrolls instead of being squeezed or pushing the window off the screen.
void scroll_content(QWidget* window) {
    QLayout* content = window->layout();
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("kv_content"));
    inner->setLayout(content);  // takes the layout and the widgets it holds from the window
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("kv_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    window->setProperty("kv_scrolled_content", QVariant::fromValue<QWidget*>(inner));
}

// A scroll area of a window shows the control that takes the focus: Tab into a box below
// the visible part scrolls to it, so that nothing is typed blind.
void follow_focus(QScrollArea* area) {
    if (area->property("kv_follows_focus").toBool()) return;
    area->setProperty("kv_follows_focus", true);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        // A control the mouse gives the focus to is already where the operator sees it: a
        // scroll then would move the button away under the pointer and lose its click.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
        if (now && area->widget() && area->widget()->isAncestorOf(now)) area->ensureWidgetVisible(now, 16, 16);
    });
}

// The size the window's content asks for with the given hidden parts counted as shown; with
// `least`, the least size its layouts can give it (lists and texts at their smallest).
QSize content_size_with(QWidget* window, const QList<QWidget*>& shown, bool least = false) {
    struct Kept {
        QPointer<QWidget> widget;
        QSizePolicy policy;
    };
    std::vector<Kept> kept;
    for (QWidget* w : shown) {
        kept.push_back({w, w->sizePolicy()});
        QSizePolicy retained = w->sizePolicy();
        retained.setRetainSizeWhenHidden(true);
        w->setSizePolicy(retained);
    }
    invalidate_layouts(window);
    QWidget* measured = scrolled_content(window) ? scrolled_content(window) : window;
    if (measured != window) invalidate_layouts(measured);
    QSize size = least ? measured->minimumSizeHint() : measured->sizeHint().expandedTo(measured->minimumSizeHint());
    if (measured != window) {
        // Room for the scroll bars, which show when the screen is smaller than the content.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        size += QSize(bar, bar);
    }
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        // Every top menu is visible: the menu bar is as wide as its menus.
        if (QMenuBar* bar = main->menuBar()) size.setWidth(std::max(size.width(), menu_bar_width(bar)));
    }
    for (const Kept& k : kept)
        if (k.widget) k.widget->setSizePolicy(k.policy);
    invalidate_layouts(window);
    return size;
}

bool is_inside(const QWidget* w, const QWidget* ancestor) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == ancestor) return true;
    return false;
}

// The size that shows the content with every frame the handlers may show: all of them at
// once when that fits the screen; otherwise (frames that take each other's place, such as
// the views of a card) the largest of the frames shown one at a time, each with its own
// inner frames.
QSize content_size(QWidget* window, const QSize& room, bool least = false) {
    const QList<QWidget*> hidden = hidden_parts(window);
    const QSize all = content_size_with(window, hidden, least);
    if (all.width() <= room.width() && all.height() <= room.height()) return all;
    QSize size = content_size_with(window, {}, least);
    for (QWidget* top : hidden) {
        bool topMost = true;
        for (QWidget* other : hidden)
            if (other != top && is_inside(top, other)) topMost = false;
        if (!topMost) continue;
        QList<QWidget*> shown{top};
        for (QWidget* w : hidden)
            if (is_inside(w, top)) shown << w;
        size = size.expandedTo(content_size_with(window, shown, least));
    }
    return size;
}

// ---- Reading order ---------------------------------------------------------------------

void collect_widget(QWidget* w, QList<QWidget*>& out);

void collect_layout(QLayout* layout, QList<QWidget*>& out) {
    struct Entry {
        int row, column, index;
        QLayoutItem* item;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        int row = 0, column = i;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rs = 0, cs = 0;
            grid->getItemPosition(i, &row, &column, &rs, &cs);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            column = role == QFormLayout::LabelRole ? 0 : role == QFormLayout::FieldRole ? 1 : 2;
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            const auto d = box->direction();
            if (d == QBoxLayout::RightToLeft || d == QBoxLayout::BottomToTop) column = -i;
        }
        entries.push_back({row, column, i, item});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    });
    for (const Entry& e : entries) {
        if (QWidget* w = e.item->widget()) collect_widget(w, out);
        else if (QLayout* l = e.item->layout()) collect_layout(l, out);
    }
}

void collect_widget(QWidget* w, QList<QWidget*>& out) {
    if (w->isWindow()) return;
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        if (area->widget()) collect_widget(area->widget(), out);
        return;
    }
    if (w->focusPolicy() & Qt::TabFocus) {
        out.append(w);
        return;  // a control's own parts are its business
    }
    if (QLayout* l = w->layout()) collect_layout(l, out);
}

}  // namespace

int declared_size(const QString& table, const QString& field) {
    for (const auto& database : data::registry().databases()) {
        const db::TableDef* def = database.table(table);
        if (!def) continue;
        if (const db::FieldDef* f = def->field(field))
            return f->type == db::FieldType::Text ? f->size : 0;
    }
    return 0;
}

void bind_box(QLineEdit* box, const QString& table, const QString& field) {
    const int size = declared_size(table, field);
    if (size <= 0) return;
    if (box->maxLength() > size) box->setMaxLength(size);
    box->setProperty("kv_field", table + QLatin1Char('.') + field);
}

namespace {

// The cell editors of a grid, each as long as its column's field holds.
class FieldSizeDelegate : public QStyledItemDelegate {
public:
    FieldSizeDelegate(ui::DataGrid* grid, const QString& table)
        : QStyledItemDelegate(grid), grid_(grid), table_(table) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return editor;
        QString field;
        const auto& columns = grid_->columns();
        if (!columns.empty()) {
            if (index.column() >= 0 && index.column() < int(columns.size())) field = columns[index.column()].field;
        } else if (grid_->recordset().isOpen()) {
            field = grid_->recordset().fieldNames().value(index.column());
        }
        if (const int size = declared_size(table_, field); size > 0) line->setMaxLength(size);
        return editor;
    }

private:
    ui::DataGrid* grid_;
    QString table_;
};

}  // namespace

void bind_grid(ui::DataGrid* grid, const QString& table) {
    grid->setItemDelegate(new FieldSizeDelegate(grid, table));
}

int box_width_for(const QLineEdit* box) {
    const int length = box->maxLength();
    if (length <= 0 || length >= 32767) return 0;
    const QFontMetrics fm(box->font());
    static const QString kCapitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double capital = fm.horizontalAdvance(kCapitals) / double(kCapitals.size());
    const int widest = fm.horizontalAdvance(QLatin1Char('M'));
    const int text = length <= kShortField
                         ? widest * length
                         : int(capital * std::min(length, kWidestBoxInCharacters) + 0.5);
    // The frame and margins the style puts around the text, as the box's own size hint does.
    const int chrome = box->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    return text + std::max(chrome, 6);
}

void size_boxes(QWidget* window) {
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (inside_a_control(box, window) || box->isWindow()) continue;
        const int width = box_width_for(box);
        if (width > box->minimumWidth()) box->setMinimumWidth(width);
    }
}

void reading_order_tabs(QWidget* window) {
    QList<QWidget*> order;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        if (main->centralWidget()) collect_widget(main->centralWidget(), order);
    } else if (QLayout* l = window->layout()) {
        collect_layout(l, order);
    }
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void fit_window(QWidget* window) {
    if (!window) return;
    // A window that showed itself while it loaded (a run that starts at its opening) was fitted
    // before: measured again on show, in the state of that run, it would lose the width its
    // other frames need, and moved it would be placed by its client area, its caption over the
    // main menu bar. It stays as the operator sees it.
    static const char* const kFitted = "kv_fitted";
    if (window->isVisible() && window->property(kFitted).toBool()) return;
    window->setProperty(kFitted, true);
    size_boxes(window);
    // No box takes the invisible characters that would make a code or a label read otherwise.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) ui::refuse_hidden_characters(box);
    reading_order_tabs(window);

    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QMargins margins = frame_margins(window);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    const bool mainWindow = qobject_cast<QMainWindow*>(window) != nullptr;
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    if (!mainWindow) {
        const int menuBottom = below_the_main_menu(window);
        if (menuBottom > area.top() && menuBottom < area.bottom() - area.height() / 2) area.setTop(menuBottom + 1);
    }
    const QSize room = area.size() - frame;
    QSize wanted = content_size(window, room);
    const auto exceeds = [&room](const QSize& s) { return s.width() > room.width() || s.height() > room.height(); };
    // A content a little larger than the room gives up the extra room of its lists and texts
    // first: the window scrolls only when even their least size does not fit.
    const bool scrolls = exceeds(wanted) && exceeds(content_size(window, room, true));
    if (scrolls && window->layout() && !scrolled_content(window) && !qobject_cast<QMainWindow*>(window)) {
        scroll_content(window);
        // Measured before the content moved into the scrolled area: measured again there, the
        // frames the handlers show later no longer count, and the window would open at the
        // height of its list alone. Room is added for the scroll bars.
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
        wanted += QSize(bar, bar);
    } else if (scrolled_content(window)) {
        wanted = content_size(window, room);
    }
    const QSize size = wanted.boundedTo(room);
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) follow_focus(area);
    // From here the window keeps the size it is given: frames shown or hidden by the handlers
    // rearrange its content, they do not grow or shrink the window.
    if (QLayout* l = window->layout()) l->setSizeConstraint(QLayout::SetNoConstraint);
    window->setMinimumSize(window->minimumSizeHint().boundedTo(size));
    window->resize(size);
    // Placed by its frame: the caption inside the screen. The main window stands at the top,
    // its menu bar above the windows it opens; the others are centred in the room left.
    const int x = area.x() + (area.width() - size.width() - frame.width()) / 2;
    const int y = mainWindow ? area.y() : area.y() + (area.height() - size.height() - frame.height()) / 2;
    window->move(x, y);
}

}  // namespace kv
