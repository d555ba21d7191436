#include "runtime/ui/controls.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <cmath>

#include "runtime/graphics/placement.hpp"
#include "runtime/numeric/text_number.hpp"
#include "runtime/render/render.hpp"
#include "runtime/ui/properties.hpp"

namespace rt::ui {

using gfx::Handle;
using gfx::tree;
using gfx::Value;

namespace {

constexpr const char* kInactive = "rt_inactive";
constexpr const char* kControl = "rt_control";
constexpr const char* kFocus = "rt_focus";
constexpr const char* kAskedFont = "rt_asked_font";
// The smallest font a text is drawn in to fit its place, in points and in pixels.
constexpr double kSmallestPoints = 6;
constexpr int kSmallestPixels = 8;

// An "inactive" control looks enabled but takes no input: its mouse and key events stop here
// and reach neither the control nor the window under it.
class InputBlocker : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                break;
            default:
                return false;
        }
        for (QObject* o = watched; o; o = o->parent()) {
            if (o->property(kControl).isValid()) return o->property(kInactive).toBool();
        }
        return false;
    }
};

InputBlocker* blocker() {
    static InputBlocker* b = new InputBlocker(qApp);
    return b;
}

// Whether the control's text shows whole in font f: within the box its style draws the text
// in, one line high; a label's text wrapped at its blanks; every row of a popup or a list. An
// edit scrolls its text sideways, so only its line's height counts.
bool text_fits(QWidget* w, const QFont& f) {
    const QFontMetrics m(f);
    auto line = [&](const QString& text, const QRect& room) {
        return text.isEmpty() ||
               (m.horizontalAdvance(text) <= room.width() && m.height() <= room.height() + 1);
    };
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const auto element = qobject_cast<QPushButton*>(b)    ? QStyle::SE_PushButtonContents
                             : qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                              : QStyle::SE_CheckBoxContents;
        return line(b->text(), b->style()->subElementRect(element, &opt, b));
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return true;
        const QRect room = l->contentsRect();
        const QRect used = m.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                          int(l->alignment()) | Qt::TextWordWrap, l->text());
        return used.width() <= room.width() && used.height() <= room.height() + 1;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const QRect room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i)
            if (!line(c->itemText(i), room)) return false;
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int i = 0; i < l->count(); ++i)
            if (!line(l->item(i)->text(), l->viewport()->rect())) return false;
        return true;
    }
    if (qobject_cast<QLineEdit*>(w)) return m.height() <= w->height();
    return true;
}

// Draws the control's text in the font its properties ask for or, where that font cannot show
// it whole in the control's place (a translation longer than the text the place was measured
// for), in the largest smaller size that can, down to a size that is still read with ease.
void fit_font(QWidget* w) {
    const QVariant asked = w->property(kAskedFont);
    if (!asked.isValid()) return;
    QFont f = asked.value<QFont>();
    if (w->width() > 0 && w->height() > 0 && !text_fits(w, f)) {
        if (f.pixelSize() > 0) {
            while (f.pixelSize() > kSmallestPixels && !text_fits(w, f))
                f.setPixelSize(f.pixelSize() - 1);
        } else {
            while (f.pointSizeF() - 0.25 >= kSmallestPoints && !text_fits(w, f))
                f.setPointSizeF(f.pointSizeF() - 0.25);
        }
    }
    if (w->font() != f) w->setFont(f);
}

// A control's widget that fits its text anew whenever its place changes size, once the widget
// itself has followed (a list's rows are measured in its viewport, which follows then).
template <class Widget>
class Fitted : public Widget {
  public:
    using Widget::Widget;

  protected:
    void resizeEvent(QResizeEvent* e) override {
        Widget::resizeEvent(e);
        fit_font(this);
    }
};

// The 0-based row a list's Value names, or -1 for none (also for NaN and values far out of
// range, which a parameter file can hold).
int row_of(double value) {
    if (!std::isfinite(value) || value < 1 || value > 1e9) return -1;
    return int(std::lround(value)) - 1;
}

double number(Handle h, const char* p, double otherwise = 0) {
    Value v = tree().get(h, p);
    return v.is_numbers() && !v.is_empty() ? v.number() : otherwise;
}

QColor color(Handle h, const char* p, QColor otherwise) {
    auto c = gfx::color_from(tree().get(h, p));
    if (!c) return otherwise;
    return QColor::fromRgbF(float((*c)[0]), float((*c)[1]), float((*c)[2]));
}

// The rows of a list's String: a text is one row, rows as they are.
QStringList rows_of(Handle h, bool trim_padding) {
    QStringList out;
    for (const auto& r : tree().get(h, "String").rows())
        out << QString::fromStdString(trim_padding ? rt::trim_right(r) : r);
    return out;
}

Qt::Alignment horizontal(Handle h) {
    std::string a = text_of(h, "HorizontalAlignment");
    if (a == "left") return Qt::AlignLeft;
    if (a == "right") return Qt::AlignRight;
    return Qt::AlignHCenter;
}

QFont font_of(Handle h, const std::string& style, const QWidget* w) {
    // The families the install script brings, named outright as in the figure content: left to
    // Qt, "Helvetica" or the fixed system font may resolve to another family (the URW fonts
    // that ghostscript installs), whose taller lines no longer fit the controls' places.
    const std::string family =
        rt::render::font_family(style == "listbox" ? "FixedWidth" : text_of(h, "FontName"));
    QFont f = QApplication::font();
    f.setFamilies({QString::fromStdString(family)});
    f.setStyleHint(family == "DejaVu Sans Mono" ? QFont::TypeWriter : QFont::SansSerif);
    double size = number(h, "FontSize", 8);
    std::string units = text_of(h, "FontUnits");
    double ppi = gfx::screen_ppi(tree());
    double px = -1;
    if (units == "pixels")
        px = size;
    else if (units == "inches")
        px = size * ppi;
    else if (units == "centimeters")
        px = size / 2.54 * ppi;
    else if (units == "normalized")
        px = size * w->height();
    if (px > 0)
        f.setPixelSize(std::max(1, int(std::lround(px))));
    else if (size > 0)
        f.setPointSizeF(size);
    std::string weight = text_of(h, "FontWeight");
    f.setWeight(weight == "bold" || weight == "demi" ? QFont::Bold
                : weight == "light"                  ? QFont::Light
                                                     : QFont::Normal);
    f.setItalic(text_of(h, "FontAngle") != "normal");
    return f;
}

void apply_colors(Handle h, QWidget* w, bool fill) {
    QPalette pal = QApplication::palette(w);
    QColor bg = color(h, "BackgroundColor", pal.color(QPalette::Button));
    QColor fg = color(h, "ForegroundColor", pal.color(QPalette::ButtonText));
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
            pal.setColor(group, role, bg);
        // greyed text stays the style's own when the control is off
        if (group == QPalette::Disabled) continue;
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(group, role, fg);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(fill);
}

// A push button shows its colour as it is (the style's own gradient would lighten a colour
// button's colour): flat face, thin border, a darker face while pressed; its text sits where
// HorizontalAlignment puts it (the dyno's label buttons are right-aligned).
void apply_button_look(QPushButton* b, QColor bg, QColor fg, Qt::Alignment align) {
    auto rgb = [](const QColor& c) {
        return QString("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
    };
    const char* text_align = align & Qt::AlignLeft    ? "left"
                             : align & Qt::AlignRight ? "right"
                                                      : "center";
    b->setStyleSheet(QString("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                             " border-radius: 2px; padding: 1px 4px; text-align: %6; }"
                             " QPushButton:pressed, QPushButton:checked { background-color: %4; }"
                             " QPushButton:disabled { color: %5; }")
                         .arg(rgb(bg), rgb(fg), rgb(bg.darker(170)), rgb(bg.darker(120)),
                              rgb(bg.darker(150)), QString::fromLatin1(text_align)));
}

void install_blocker(QWidget* w) {
    w->installEventFilter(blocker());
    for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(blocker());
}

bool is_on(Handle h) {
    double v = number(h, "Value"), mx = number(h, "Max", 1);
    return v == mx;
}

}  // namespace

QWidget* make_control(Handle h, const std::string& style, QWidget* parent, ControlHooks hooks) {
    QWidget* w = nullptr;
    if (style == "pushbutton" || style == "togglebutton") {
        auto* b = new Fitted<QPushButton>(parent);
        b->setAutoDefault(false);
        if (style == "togglebutton") {
            b->setCheckable(true);
            QObject::connect(b, &QPushButton::clicked, b, [h, hooks](bool on) {
                hooks.user_changed({{"Value", Value(number(h, on ? "Max" : "Min", on ? 1 : 0))}});
                hooks.run_callback();
            });
        } else {
            QObject::connect(b, &QPushButton::clicked, b, [hooks] { hooks.run_callback(); });
        }
        w = b;
    } else if (style == "checkbox" || style == "radiobutton") {
        QAbstractButton* b = nullptr;
        if (style == "checkbox") {
            b = new Fitted<QCheckBox>(parent);
        } else {
            auto* r = new Fitted<QRadioButton>(parent);
            r->setAutoExclusive(false);
            b = r;
        }
        QObject::connect(b, &QAbstractButton::clicked, b, [h, hooks](bool on) {
            hooks.user_changed({{"Value", Value(number(h, on ? "Max" : "Min", on ? 1 : 0))}});
            hooks.run_callback();
        });
        w = b;
    } else if (style == "edit") {
        auto* e = new Fitted<QLineEdit>(parent);
        e->setFrame(true);
        QObject::connect(e, &QLineEdit::textEdited, e, [hooks](const QString& s) {
            hooks.user_changed({{"String", Value(s.toStdString())}});
        });
        w = e;
    } else if (style == "text") {
        auto* l = new Fitted<QLabel>(parent);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        w = l;
    } else if (style == "popupmenu") {
        auto* c = new Fitted<QComboBox>(parent);
        QObject::connect(c, &QComboBox::activated, c, [hooks](int i) {
            hooks.user_changed({{"Value", Value(double(i + 1))}});
            hooks.run_callback();
        });
        w = c;
    } else if (style == "listbox") {
        auto* l = new Fitted<QListWidget>(parent);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        QObject::connect(l, &QListWidget::currentRowChanged, l, [h, hooks](int row) {
            if (row < 0 || tree().get(h, "String").is_empty()) return;
            hooks.user_changed({{"Value", Value(double(row + 1))}});
            hooks.run_callback();
        });
        w = l;
    } else {
        // frame, and the styles the programs never show (slider): a sunken rectangle
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        f->setLineWidth(1);
        w = f;
    }
    w->setProperty(kControl, true);
    w->setProperty(kFocus, int(w->focusPolicy()));
    w->setAttribute(Qt::WA_NoMousePropagation);
    w->setMinimumSize(0, 0);
    install_blocker(w);
    return w;
}

void update_control(Handle h, QWidget* w) {
    std::string style = text_of(h, "Style");
    std::string enable = text_of(h, "Enable");
    bool inactive = enable == "inactive";
    w->setEnabled(enable != "off");
    w->setProperty(kInactive, inactive);
    w->setFocusPolicy(inactive ? Qt::NoFocus : Qt::FocusPolicy(w->property(kFocus).toInt()));
    w->setToolTip(QString::fromStdString(text_of(h, "TooltipString")));
    w->setProperty(kAskedFont, font_of(h, style, w));
    bool fill = style == "text" || style == "checkbox" || style == "radiobutton" ||
                style == "frame" || style == "pushbutton" || style == "togglebutton";
    apply_colors(h, w, fill);

    QString str = QString::fromStdString(tree().get(h, "String").text());
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        apply_button_look(b, b->palette().color(QPalette::Active, QPalette::Button),
                          b->palette().color(QPalette::Active, QPalette::ButtonText),
                          horizontal(h));
        auto rows = rows_of(h, false);
        b->setText(rows.isEmpty() ? QString() : rows.front());
        if (b->isCheckable()) {
            QSignalBlocker block(b);
            b->setChecked(is_on(h));
        }
    } else if (auto* c = qobject_cast<QAbstractButton*>(w)) {
        c->setText(str);
        QSignalBlocker block(c);
        c->setChecked(is_on(h));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != str) e->setText(str);
        e->setReadOnly(inactive);
        e->setAlignment(horizontal(h) | Qt::AlignVCenter);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(str);
        l->setAlignment(horizontal(h) | Qt::AlignTop);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker block(c);
        QStringList rows = rows_of(h, true);
        QStringList have;
        for (int i = 0; i < c->count(); ++i) have << c->itemText(i);
        if (have != rows) {
            c->clear();
            c->addItems(rows);
        }
        int row = row_of(number(h, "Value", 1));
        c->setCurrentIndex(row >= 0 && row < c->count() ? row : -1);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        QSignalBlocker block(l);
        QStringList rows = rows_of(h, false);
        QStringList have;
        for (int i = 0; i < l->count(); ++i) have << l->item(i)->text();
        if (have != rows) {
            l->clear();
            l->addItems(rows);
        }
        Value v = tree().get(h, "Value");
        int row = v.is_numbers() && !v.is_empty() ? row_of(v.number()) : -1;
        if (row >= 0 && row < l->count())
            l->setCurrentRow(row);
        else
            l->setCurrentRow(-1);
    }
    fit_font(w);
    w->setVisible(text_of(h, "Visible") == "on");
}

}  // namespace rt::ui
