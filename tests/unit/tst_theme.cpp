// Theme tokens, and the window following the stored theme mode.
#include "app/liftora_root.h"
#include "core/design/app_theme.h"
#include "core/design/theme_qml.h"
#include "core/providers/app_scope.h"
#include "core/theme/theme_notifier.h"
#include "test_support.h"

#include <QFile>
#include <QFont>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QRawFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <QtQml/qqmlextensionplugin.h>

// Checks the design tokens as plain values, then what is built on them: the object that exposes
// them to QML, the icon font and the real main window. Most tests read the light and dark themes
// directly. Two of them go through a scope on a temporary directory and set the mode with the
// theme provider. The macro links the statically built QML module into this program and has to
// stay outside any namespace; the window test loads Main.qml from that module.
Q_IMPORT_QML_PLUGIN(LiftoraPlugin)

using namespace liftora;

class TestTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textColoursPerTheme();
    void inputBorders();
    void focusRingStandsOut();
    void textStyleTable();
    void shadows();
    void everyColourRoleIsSetInBothThemes();
    void windowFollowsTheStoredMode();
    void symbolsComeFromTheShippedFont();
    void contentColumn_data();
    void contentColumn();
};

void TestTheme::textColoursPerTheme()
{
    QCOMPARE(AppTheme::light().textStyle(TextRole::bodyMedium).color, QColor::fromRgba(0xFF64748B));
    QCOMPARE(AppTheme::light().textStyle(TextRole::titleMedium).color, QColor::fromRgba(0xFF1E293B));
    QCOMPARE(AppTheme::dark().textStyle(TextRole::bodyMedium).color, QColor::fromRgba(0xFF94A3B8));
    QCOMPARE(AppTheme::dark().textStyle(TextRole::titleMedium).color, QColor(Qt::white));
}

void TestTheme::inputBorders()
{
    // Pointers, so both themes are visited in place without copying them.
    for (const ThemeData *t : {&AppTheme::light(), &AppTheme::dark()}) {
        QCOMPARE(t->inputFocusedBorder, t->primary);
        QCOMPARE(t->inputErrorBorder, QColor::fromRgba(0xFFEF4444));
    }
    QCOMPARE(ThemeData::focusedBorderWidth, 2.0);
    QCOMPARE(ThemeData::borderWidth, 1.0);
}

namespace {
// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. White
// gives 1 and black 0, since the weights add up to 1. Opacity is ignored, so a translucent colour
// is measured as if it were solid.
double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
} // namespace

void TestTheme::focusRingStandsOut()
{
    // The keyboard's ring is seen against everything a focusable control sits on: 3:1 at least.
    for (const ThemeData *t : {&AppTheme::light(), &AppTheme::dark()}) {
        for (const QColor &under : {t->pageBackground, t->cardFill, t->cardFillHovered, t->surface, t->inputFill}) {
            // The 0.05 is part of the WCAG contrast formula and keeps the divisor above zero:
            // white on black gives 1.05 / 0.05 = 21.
            const double a = luminance(t->focusRing) + 0.05;
            const double b = luminance(under) + 0.05;
            // The lighter colour belongs on top. Which one that is differs between the themes, so
            // max and min sort it out.
            const double ratio = std::max(a, b) / std::min(a, b);
            // The first arg() fills %1 to %3 in one go; the second fills the lowest marker left,
            // %4.
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2 (%3): %4")
                                                  .arg(t->focusRing.name(), under.name(),
                                                       t->dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                                  .arg(ratio)));
        }
    }
}

void TestTheme::textStyleTable()
{
    // The table is indexed by the numeric value of TextRole, so the enum and the table must keep
    // the same order.
    const auto &s = AppTheme::dark().textStyles;
    QCOMPARE(s[0].size, 48);
    QCOMPARE(s[0].weight, 700);
    QCOMPARE(s[0].letterSpacing, -1.5);
    QCOMPARE(s[std::size_t(TextRole::headlineMedium)].letterSpacing, -0.25);
    QCOMPARE(s[std::size_t(TextRole::labelSmall)].size, 10);
    QCOMPARE(textRoleName(TextRole::labelSmall), QStringLiteral("labelSmall"));
    QCOMPARE(textRoleFromName("bodySmall"), std::optional(TextRole::bodySmall));
}

void TestTheme::shadows()
{
    const auto hover = AppShadows::cardLightHover();
    QCOMPARE(hover.size(), std::size_t(2));
    // Both hover sets use the dark theme's accent, in either theme.
    QCOMPARE(hover[1].color.rgb(), QColor::fromRgba(0xFF00D9FF).rgb());
    // Rounded to whole percent, because a colour stores its opacity in steps and 0.08 may not come
    // back exactly.
    QCOMPARE(qRound(hover[1].color.alphaF() * 100), 8);
    QCOMPARE(AppShadows::buttonPrimary()[0].blur, 16.0);
}

void TestTheme::everyColourRoleIsSetInBothThemes()
{
    // Declared before the scope, so it is destroyed after it and the store's files outlive their
    // user.
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    ThemeQml theme(scope->themeProvider());
    const QMetaObject *meta = theme.metaObject();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        test::await(scope->themeProvider()->setThemeMode(mode));
        QCOMPARE(theme.dark(), mode == ThemeMode::dark);
        QStringList unset; // or not found by name
        // Starts after the inherited properties. Colour roles are found by their type, so a role
        // added later is covered without touching this test.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.metaType() != QMetaType::fromType<QColor>())
                continue;
            const QColor shown = property.read(&theme).value<QColor>();
            // A view drawn in a brightness of its own reads the same role by name.
            if (!shown.isValid() || theme.roleColor(QString::fromLatin1(property.name()), theme.dark()) != shown)
                unset << QString::fromLatin1(property.name());
        }
        // Names are collected first so that a failure lists all the bad roles of a mode, not just
        // the first.
        QVERIFY2(unset.isEmpty(), qPrintable(themeModeName(mode) + QStringLiteral(": ") + unset.join(", ")));
    }
    // Roles that carry their opacity equal the views' former Qt.rgba() to the last bit.
    QCOMPARE(AppTheme::dark().scrim, QColor::fromRgbF(0, 0, 0, 0.6f));
    QCOMPARE(AppTheme::light().scrim, QColor::fromRgbF(0, 0, 0, 0.4f));
    QCOMPARE(AppTheme::dark().rowDivider, QColor::fromRgbF(0x2D / 255.0f, 0x3A / 255.0f, 0x4F / 255.0f, 0.5f));
}

void TestTheme::windowFollowsTheStoredMode()
{
    QTemporaryDir dir;
    auto scope = test::makeScope({dir.path()});
    // Stored before the root and the window are created, so they start out signed in.
    test::storeSignedInSession(scope.get());
    LiftoraRoot root(scope.get());
    // Declared last and so destroyed first: the QML objects go before the root and the scope they
    // refer to.
    QQmlApplicationEngine engine;
    // Has to come before load(), as the QML may use the scope's objects as soon as it is created.
    scope->attachToEngine(&engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Liftora/app/Main.qml")));
    // If loading failed there is no root object; value(0) then gives null instead of reading past
    // the end, and the check below reports it.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->color(), QColor::fromRgba(0xFFF8FAFC));
    test::await(scope->themeProvider()->setThemeMode(ThemeMode::dark));
    // Animated over 200 ms, then the dark page background.
    QTRY_COMPARE_WITH_TIMEOUT(window->color(), QColor::fromRgba(0xFF0A0E1A), 2000);
    // Text styles follow too: the title turns to the dark theme's main text colour.
    QTRY_VERIFY(window->findChild<QObject *>("appBarTitle"));
    auto *title = window->findChild<QObject *>("appBarTitle");
    QTRY_COMPARE_WITH_TIMEOUT(title->property("color").value<QColor>(), QColor(Qt::white), 2000);
}

void TestTheme::symbolsComeFromTheShippedFont()
{
    // A system copy of the same family (a WOFF2 with other outlines) must not stand in for it.
    ThemeQml::loadIconFont();
    // Read straight from the resources, so this side of the comparison can't be replaced by an
    // installed font.
    QFile shipped(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QRawFont expected(shipped.readAll(), 24);
    QVERIFY(expected.isValid());
    QFont font(ThemeQml::iconFontFamily());
    font.setPixelSize(24);
    // Goes through the normal font lookup by family name, which is where a system copy could be
    // picked.
    const QRawFont used = QRawFont::fromFont(font);
    QCOMPARE(used.familyName(), expected.familyName());
    // Equal family names prove little, since a system copy has the same one. The glyf table holds
    // the outlines themselves.
    QVERIFY(used.fontTable("glyf") == expected.fontTable("glyf"));
}

void TestTheme::contentColumn_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("minimumMargin");
    QTest::addColumn<double>("margin");
    QTest::addColumn<double>("width");
    // Below the readable width of 960 the page margin stays: 360 - 2 * 16 = 328.
    QTest::newRow("phone") << 360.0 << 16.0 << 16.0 << 328.0;
    // The exact boundary: 992 - 2 * 16 = 960, so both rules give the same result.
    QTest::newRow("just readable") << 992.0 << 16.0 << 16.0 << 960.0;
    // The room beyond the column is split evenly: (1208 - 960) / 2 = 124.
    QTest::newRow("1280 with the rail") << 1208.0 << 16.0 << 124.0 << 960.0;
    QTest::newRow("1920 with the sidebar") << 1640.0 << 16.0 << 340.0 << 960.0;
    // Centring would leave only (1000 - 960) / 2 = 20, less than the page asks for, so its 24 wins
    // and the column shrinks to 952.
    QTest::newRow("a page's own margin") << 1000.0 << 24.0 << 24.0 << 952.0;
    // Two margins need 32 of the 20 available. The width stops at 0 instead of going to -12, and
    // the margin is not reduced.
    QTest::newRow("nothing left") << 20.0 << 16.0 << 16.0 << 0.0;
}

// Wide windows centre one readable column; narrow ones keep the page margin.
void TestTheme::contentColumn()
{
    QFETCH(double, available);
    QFETCH(double, minimumMargin);
    QFETCH(double, margin);
    QFETCH(double, width);
    QCOMPARE(AppLayout::contentMargin(available, minimumMargin), margin);
    QCOMPARE(AppLayout::contentWidth(available, minimumMargin), width);
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
