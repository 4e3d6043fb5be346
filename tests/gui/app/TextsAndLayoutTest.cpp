// Status panels, texts by Tag, and switching the language in the options.
#include "ShellFixture.h"

#include "gui/app/Formopciones.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/dialogs/Formdispreg.h"
#include "gui/dialogs/RoadOptimiserDialog.h"
#include "gui/photometry/Formbdlum.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <set>

namespace norvak::gui::test {
namespace {

using TextsAndLayoutTest = ShellTest;

TEST_F(TextsAndLayoutTest, StatusPanelsTakeTwoFifthsOneFifthTwoFifths)
{
    EXPECT_EQ(StatusPanelWidths(500), (std::array<int, 3>{200, 100, 200}));
    EXPECT_EQ(StatusPanelWidths(7), (std::array<int, 3>{2, 1, 2}));

    QResizeEvent resize(QSize(500, 20), window().statusBar()->size());
    QApplication::sendEvent(window().statusBar(), &resize);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window().statusPanel(i)->minimumWidth(), StatusPanelWidths(500)[static_cast<size_t>(i)])
            << i;
    }
}

TEST_F(TextsAndLayoutTest, TranslateControlsByTagInEnglish)
{
    SetInterfaceLanguage(kEnglish);
    QWidget form;
    setTag(&form, 600);
    auto* keep = new QLabel("design", &form);
    auto* group = new QGroupBox(&form);
    setTag(group, 614);
    auto* inGroup = new QLabel(group);
    setTag(inGroup, 95);
    auto* button = new QPushButton(group);
    setTag(button, 96);
    auto* missing = new QLabel("design", &form);
    setTag(missing, 9999); // no text in any language
    // Derived classes are not treated: a label inside a combo box stays as it is.
    auto* combo = new QComboBox(&form);
    auto* inCombo = new QLabel("design", combo);
    setTag(inCombo, 95);

    TranslateControls(&form);
    EXPECT_EQ(form.windowTitle(), QString::fromStdString(TextOf(20600)));
    EXPECT_EQ(keep->text(), "design");
    EXPECT_EQ(group->title(), QString::fromStdString(TextOf(20614)));
    EXPECT_EQ(inGroup->text(), "OK");
    EXPECT_EQ(inGroup->text(), QString::fromStdString(TextOf(20095)));
    EXPECT_EQ(button->text(), QString::fromStdString(TextOf(20096)));
    EXPECT_EQ(missing->text(), "");
    EXPECT_EQ(inCombo->text(), "design");
    SetInterfaceLanguage(kSpanish);
}

TEST_F(TextsAndLayoutTest, ALanguageSwitchRecaptionsEveryOpenWindow)
{
    openProject(2);
    window().applyTexts();
    EXPECT_EQ(window().command("FileMenu")->text(), "&Proyecto");
    EXPECT_EQ(window().command("NuevoBtn")->toolTip(), "Nuevo");
    EXPECT_EQ(window().command("NuevoBtn")->statusTip(), "Nuevo Proyecto");

    prompts_.modal = [](QDialog& dialog) {
        auto& options = dynamic_cast<TformOpc&>(dialog);
        options.reload();
        options.languageList()->setCurrentIndex(2); // "Inglés"
        options.accept();
        return dialog.result();
    };
    window().mnOPersonalizarClick();
    EXPECT_EQ(datos().language, kEnglish);
    EXPECT_EQ(datos().luminaireTable, "LUMI-EN.DB");
    EXPECT_EQ(window().command("FileMenu")->text(), "&Project");
    EXPECT_EQ(window().command("NuevoBtn")->toolTip(), "New");
    for (TfrmVista* view : window().studyWindows()) {
        auto* name = view->findChild<QPushButton*>("aoBitBtnNomEstudi");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "Study name");
    }
    datos().SetLanguage(kSpanish);
}

TEST_F(TextsAndLayoutTest, OptionsReportAMissingDirectoryAndStayOpen)
{
    prompts_.modal = [this](QDialog& dialog) {
        auto& options = dynamic_cast<TformOpc&>(dialog);
        int closed = 0;
        QObject::connect(&options, &QDialog::finished, [&closed] { ++closed; });
        options.reload();
        options.directoryField(TformOpc::kPavements)->setText(path("no-existe/"));
        options.reject();
        EXPECT_EQ(closed, 0);
        EXPECT_EQ(prompts_.asked.size(), 1u);
        EXPECT_EQ(prompts_.asked.at(0).text, QString::fromStdString(TextOf(1011)));
        // The values are stored all the same.
        EXPECT_EQ(datos().pavementsDir, path("no-existe/").toStdString());
        options.directoryField(TformOpc::kPavements)->setText(path(""));
        options.reject();
        EXPECT_EQ(closed, 1);
        return dialog.result();
    };
    window().mnOPersonalizarClick();
    EXPECT_EQ(prompts_.asked.size(), 1u);
    EXPECT_EQ(datos().pavementsDir, path("").toStdString() + "/");
}

TEST_F(TextsAndLayoutTest, HelpFromAModalDialogOpensAboveItAndOnTheScreen)
{
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    ShowHelpContents();
    HelpViewer* help = CurrentHelpViewer();
    ASSERT_NE(help, nullptr);
    // A window of the dialog: stacked above it and not blocked by it.
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->parentWidget(), &dialog);
    EXPECT_TRUE(help->isVisible());
    const QRect screen = help->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(help->pos(), help->size())))
        << help->size().width() << "x" << help->size().height();
    dialog.hide();

    // Asked again without a dialog, it is a window of its own.
    ShowHelpContents();
    EXPECT_EQ(CurrentHelpViewer()->parentWidget(), nullptr);
    delete CurrentHelpViewer();
}

// The large dialogs open within the available screen (the offscreen screen is smaller
// than any of them wants) with their OK / Cancel / Close buttons in view; their fields
// scroll instead.
TEST_F(TextsAndLayoutTest, LargeDialogsOpenWithinTheScreenWithTheirButtonsInView)
{
    TfrmBDLum luminaires;
    struct Case
    {
        QDialog* dialog;
        QStringList buttons;
    } cases[] = {
        {&window().arrangementDialog(), {"AceptarBtn", "CancelarBtn", "AyudaBtn"}},
        {&luminaires, {"AceptarBtn", "CancelarBtn", "AyudaBtn"}},
        {&window().optimiserDialog(), {"btAplicar", "btCerrar"}},
    };
    for (const Case& c : cases) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Fields larger than the screen, as on a 1024 x 700 screen with large fonts.
        auto* scroll = c.dialog->findChild<QScrollArea*>("Scroll");
        ASSERT_NE(scroll, nullptr) << c.dialog->objectName().toStdString();
        scroll->widget()->setMinimumSize(screen.width() + 200, screen.height() + 200);
        c.dialog->show();
        QApplication::processEvents();
        const QString name = c.dialog->objectName();
        EXPECT_TRUE(screen.contains(c.dialog->frameGeometry()))
            << name.toStdString() << " " << c.dialog->width() << "x" << c.dialog->height();
        for (const QString& b : c.buttons) {
            auto* button = c.dialog->findChild<QPushButton*>(b);
            ASSERT_NE(button, nullptr) << b.toStdString();
            EXPECT_TRUE(button->isVisibleTo(c.dialog)) << b.toStdString();
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            EXPECT_TRUE(screen.contains(onScreen)) << name.toStdString() << " " << b.toStdString();
        }
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << name.toStdString();
        scroll->widget()->setMinimumSize(0, 0);
        // The fields moved into the scroll area keep their captions.
        for (const QGroupBox* box : c.dialog->findChildren<QGroupBox*>()) {
            if (tagOf(box) > 0) {
                EXPECT_EQ(box->title(), Text(tagOf(box))) << name.toStdString();
            }
        }
        for (const QLabel* label : c.dialog->findChildren<QLabel*>()) {
            if (tagOf(label) > 0) {
                EXPECT_FALSE(label->text().isEmpty()) << name.toStdString() << " " << tagOf(label);
            }
        }
        c.dialog->hide();
    }
}

TEST_F(TextsAndLayoutTest, AMessageBoxIsWideEnoughForItsCaption)
{
    QMessageBox box(QMessageBox::Information, "NORVAK", QString::fromStdString(TextOf(1016)),
                    QMessageBox::Ok);
    WidenForCaption(box);
    box.show();
    QFont title = box.font();
    title.setBold(true);
    // The caption in bold, beside the title bar's icon and three buttons (about 24 px
    // each) and the frame's padding on both sides.
    EXPECT_GE(box.width(), QFontMetrics(title).horizontalAdvance("NORVAK") + 4 * 24 + 2 * 8);
    box.hide();
}

// Every text of a language's string table, with the two parts of each hint.
std::set<QString> tableTexts(int language)
{
    std::set<QString> texts;
    for (int id = 0; id < 10000; ++id) {
        const QString text = QString::fromStdString(TextOf(id, language));
        if (text.isEmpty()) {
            continue;
        }
        texts.insert(text);
        QString shortPart = text.section('|', 0, 0);
        QString longPart = text.section('|', 1);
        while (longPart.startsWith('|')) {
            longPart.remove(0, 1);
        }
        while (longPart.endsWith('|')) {
            longPart.chop(1);
        }
        texts.insert(shortPart);
        texts.insert(longPart);
        // Qt's tooltip of an action without one: its text without "&" and "...".
        QString stripped = text;
        stripped.remove(QRegularExpression("&(?!&)")).remove("...");
        texts.insert(stripped.trimmed());
    }
    return texts;
}

// A text shown by the program, less what it adds to table texts: the shortcut after a
// tooltip.
QString withoutShortcut(const QAction* action, const QString& text)
{
    const QString suffix = " (" + action->shortcut().toString(QKeySequence::NativeText) + ")";
    return !action->shortcut().isEmpty() && text.endsWith(suffix) ? text.chopped(suffix.size()) : text;
}

TEST_F(TextsAndLayoutTest, EveryShownTextComesFromTheLanguagesTable)
{
    openProject(1);
    datos().project.studyKind = kStudyArea; // every control of the study window shows
    window().show();
    TfrmVista* view = window().activeStudy();
    view->refreshAll();
    // Texts that are data, not captions.
    const std::set<QString> data = {QString::fromStdString(datos().project.code),
                                    QString::fromStdString(view->estudio().name), "X:", "Y:"};
    const std::set<QString> dataWidgets = {"lblAngH",      "lblAngV",      "lblPosX",     "lblPosY",
                                           "StatusPanel0", "StatusPanel1", "StatusPanel2"};
    for (int language : {kSpanish, kEnglish, kCatalan, kFrench}) {
        SetInterfaceLanguage(language);
        window().applyTexts();
        view->applyTexts();
        const std::set<QString> table = tableTexts(language);
        const auto check = [&](const QString& text, const QObject* where) {
            if (text.isEmpty() || data.count(text) > 0 || table.count(text) > 0) {
                return;
            }
            ADD_FAILURE() << "language " << language << ", " << where->metaObject()->className() << " "
                          << where->objectName().toStdString() << ": \"" << text.toStdString()
                          << "\" is in no string table";
        };
        for (const QAction* action : window().findChildren<QAction*>()) {
            if (action->isSeparator() || action->objectName().startsWith("mnPArchivo") ||
                action->parent()->objectName() == "mnVentana") {
                continue; // recent files and the window list show paths and captions
            }
            if (qobject_cast<const QMdiSubWindow*>(action->parent()) != nullptr ||
                qobject_cast<const QMdiSubWindow*>(action->parent()->parent()) != nullptr) {
                continue; // the system menu of the study windows: Qt's own texts
            }
            check(action->text(), action);
            check(withoutShortcut(action, action->toolTip()), action);
            check(action->statusTip(), action);
        }
        for (const QWidget* widget : window().findChildren<QWidget*>()) {
            if (dataWidgets.count(widget->objectName()) > 0 || !widget->isVisibleTo(&window())) {
                continue;
            }
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                check(label->text(), label);
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                       button != nullptr && qobject_cast<const QToolButton*>(widget) == nullptr) {
                check(button->text(), button);
            } else if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
                check(menu->title(), menu);
            }
        }
    }
    SetInterfaceLanguage(kSpanish);
}

TEST_F(TextsAndLayoutTest, QtsOwnDialogsSpeakTheInterfaceLanguage)
{
    struct Case
    {
        int language;
        const char* cancel; // the Cancel button of Qt's message boxes and dialogs
    };
    const Case cases[] = {
        {kSpanish, "Cancelar"}, {kFrench, "Annuler"}, {kCatalan, "Cancel·la"}, {kEnglish, "Cancel"}};
    for (const Case& c : cases) {
        SetInterfaceLanguage(c.language);
        window().applyTexts();
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel))
            << c.language;
    }
    SetInterfaceLanguage(kSpanish);
    window().applyTexts();
}

TEST_F(TextsAndLayoutTest, ColourChangesInTheOptionsReachEveryOpenStudy)
{
    openProject(2);
    const QList<TfrmVista*> views = window().studyWindows();
    views[1]->estudio().zonas.zonas[0].colFill = 0x123456; // this study's own fill
    views[0]->estudio().zonas.malla.push_back({});         // a mesh in the colour scale
    // Curves blue (0x00BBGGRR 0xFF0000), lanes green.
    prompts_.colours = {QColor(0, 0, 255), QColor(0, 255, 0)};
    prompts_.modal = [](QDialog& dialog) {
        auto& options = dynamic_cast<TformOpc&>(dialog);
        options.reload();
        options.colourList()->setCurrentRow(kColCurvas);
        options.changeColour();
        options.colourList()->setCurrentRow(kColCarrilRun);
        options.changeColour();
        options.labelSizeList()->setCurrentIndex(2);
        options.colouringList()->setCurrentIndex(1);
        options.legendBox()->setChecked(false);
        options.accept();
        return dialog.result();
    };
    window().mnOPersonalizarClick();
    for (TfrmVista* view : views) {
        const TZona& zone = view->estudio().zonas.zonas[0];
        EXPECT_EQ(zone.colCurves, 0xFF0000u);
        EXPECT_EQ(zone.colLanes, 0x00FF00u);
    }
    EXPECT_EQ(views[1]->estudio().zonas.zonas[0].colFill, 0x123456u);
    EXPECT_EQ(datos().colours[kColCarriles], 0x00FF00u); // kept in the settings
    // The drawing of results: large texts, zone shades (the mesh is built again), no
    // legend.
    EXPECT_EQ(datos().drawing.labelSize, LabelSize::Large);
    EXPECT_EQ(datos().drawing.colouring, ResultColouring::ZoneShades);
    EXPECT_FALSE(datos().drawing.legend);
    EXPECT_TRUE(views[0]->estudio().zonas.malla.empty());
    datos().drawing = {};
}

TEST_F(TextsAndLayoutTest, OptionsListsShowTheirLongestItemAndTheWheelChoice)
{
    datos().SetLanguage(kCatalan);
    SetInterfaceLanguage(kCatalan);
    datos().wheelForwardZoomsIn = false;
    bool checked = true;
    int room = 0, needed = 0;
    QString wheel;
    prompts_.modal = [&](QDialog& dialog) {
        auto& options = dynamic_cast<TformOpc&>(dialog);
        options.show();
        QCoreApplication::processEvents();
        QComboBox* list = options.colouringList();
        // The widest item, "Escala de colors (amb llegenda)", fits in the closed list.
        needed = list->fontMetrics().horizontalAdvance(list->itemText(0));
        // Measured at the size the layout gives the list (its page may not be shown).
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        opt.rect = QRect(QPoint(), list->sizeHint());
        room = list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list).width();
        checked = options.wheelBox()->isChecked();
        wheel = options.wheelBox()->text();
        options.wheelBox()->setChecked(true);
        options.accept();
        return dialog.result();
    };
    window().mnOPersonalizarClick();
    EXPECT_GE(room, needed);
    EXPECT_FALSE(checked);
    EXPECT_EQ(wheel, "Apropar girant la roda endavant");
    EXPECT_TRUE(datos().wheelForwardZoomsIn);
    datos().SetLanguage(kSpanish);
    SetInterfaceLanguage(kSpanish);
}

TEST_F(TextsAndLayoutTest, StudyWindowsOpenLargeAndStayInsideASmallerMainWindow)
{
    window().resize(1400, 900);
    window().show();
    QApplication::processEvents();
    auto* area = window().findChild<QMdiArea*>();
    const QSize room = area->viewport()->size();
    openProject(1);
    QMdiSubWindow* sub = window().subWindowOf(window().activeStudy());
    EXPECT_EQ(sub->size(), room - QSize(100, 100)); // the area less two cascade steps

    window().resize(1024, 700);
    QApplication::processEvents();
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
        << sub->geometry().width() << " x " << sub->geometry().height();
}

} // namespace
} // namespace norvak::gui::test
