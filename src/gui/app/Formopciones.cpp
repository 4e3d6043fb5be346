#include "gui/app/Formopciones.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "gui/app/DialogButtons.h"
#include "gui/app/PromptService.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace norvak::gui {

namespace {

// Texts of the results group.
constexpr int kTextResultsGroup = 5124;
constexpr int kTextLabelSize = 5125;
constexpr int kTextLabelSizes = 5126; // small, normal, large
constexpr int kTextColouring = 5129;
constexpr int kTextColourings = 5130; // colour scale, zone shades
constexpr int kTextLegend = 5132;
constexpr int kTextWheel = 7117; // "Zoom in with the wheel turned forward"

struct DirectoryField
{
    const char* name;
    int tag;
    std::string TDatos::*setting;
};

// In the order of the page.
constexpr std::array<DirectoryField, TformOpc::kDirectoryCount> kDirectories{{
    {"txtProyectos", 602, &TDatos::projectsDir},
    {"txtLuminarias", 603, &TDatos::luminairesDir},
    {"txtFotos", 634, &TDatos::photosDir},
    {"txtDescripciones", 635, &TDatos::descriptionsDir},
    {"txtPavimentos", 604, &TDatos::pavementsDir},
}};

const QString kAppTitle = QStringLiteral("NORVAK");

// The colour list's rows: the row background, a black-framed swatch of the item's
// colour inset by 2 pixels (none for no colour), the text after it, bottom-aligned.
class ColourItemDelegate : public QStyledItemDelegate
{
public:
    ColourItemDelegate(const ColourSet& colours, QObject* parent)
        : QStyledItemDelegate(parent), colours_(colours)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const int side = option.rect.height();
        const QRect swatch(option.rect.left() + 2, option.rect.top() + 2, side - 4, side - 4);
        const Colour colour = colours_[static_cast<size_t>(index.row())];
        if (colour != kNoColour) {
            painter->setPen(Qt::black);
            painter->setBrush(ToQColor(colour));
            painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect text(swatch.right() + 6, option.rect.top(), option.rect.right() - swatch.right() - 6,
                         option.rect.height() - 1);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 18));
        return size;
    }

private:
    const ColourSet& colours_;
};

QString withSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith('/')) {
        path += '/';
    }
    return path;
}

} // namespace

QColor ToQColor(Colour colour)
{
    if (colour == kNoColour) {
        return {};
    }
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Colour FromQColor(const QColor& colour)
{
    if (!colour.isValid()) {
        return kNoColour;
    }
    return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8 |
           static_cast<Colour>(colour.blue()) << 16;
}

QIcon ColourSwatch(Colour colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    if (colour != kNoColour) {
        QPainter painter(&pixmap);
        painter.setPen(Qt::black);
        painter.setBrush(ToQColor(colour));
        painter.drawRect(0, 0, 13, 13);
    }
    return QIcon(pixmap);
}

QStringList ColourItemTexts()
{
    QStringList items{Text(621), Text(622)};
    for (int slot = 1; slot <= 10; ++slot) {
        items << Text(623) + ' ' + QString::number(slot);
    }
    for (int slot = 1; slot <= 10; ++slot) {
        items << Text(633) + ' ' + QString::number(slot);
    }
    items << Text(637) << Text(624) << Text(638);
    for (int id = 625; id <= 632; ++id) {
        items << Text(id);
    }
    return items;
}

TformOpc::TformOpc(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), pages_(new QTabWidget(this)),
      colourList_(new QListWidget(this)), languages_(new QComboBox(this))
{
    setObjectName("formOpc");
    setTag(this, 600);

    auto* directories = new QWidget;
    directories->setObjectName("tsDirectorios");
    setTag(directories, 601);
    auto* grid = new QGridLayout(directories);
    for (int i = 0; i < kDirectoryCount; ++i) {
        auto* label = new QLabel(directories);
        label->setObjectName(QString("lbl") + (kDirectories[static_cast<size_t>(i)].name + 3));
        setTag(label, kDirectories[static_cast<size_t>(i)].tag);
        fields_[static_cast<size_t>(i)] = new QLineEdit(directories);
        fields_[static_cast<size_t>(i)]->setObjectName(kDirectories[static_cast<size_t>(i)].name);
        fields_[static_cast<size_t>(i)]->setMinimumWidth(320);
        auto* button = new QPushButton("...", directories);
        button->setObjectName(QString("bt") + (kDirectories[static_cast<size_t>(i)].name + 3));
        button->setFixedWidth(30);
        browseButtons_[static_cast<size_t>(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { browse(i); });
        grid->addWidget(label, 2 * i, 0, 1, 2);
        grid->addWidget(fields_[static_cast<size_t>(i)], 2 * i + 1, 0);
        grid->addWidget(button, 2 * i + 1, 1);
    }
    grid->setRowStretch(2 * kDirectoryCount, 1);
    pages_->addTab(directories, QString());

    auto* misc = new QWidget;
    misc->setObjectName("tsMiscelanea");
    setTag(misc, 613);
    auto* colourGroup = new QGroupBox(misc);
    colourGroup->setObjectName("gbColores");
    setTag(colourGroup, 614);
    colourList_->setParent(colourGroup);
    colourList_->setObjectName("lbColores");
    colourList_->setItemDelegate(new ColourItemDelegate(colours_, colourList_));
    auto* cambiar = new QPushButton(colourGroup);
    cambiar->setObjectName("btCambiar");
    setTag(cambiar, 618);
    connect(cambiar, &QPushButton::clicked, this, &TformOpc::changeColour);
    auto* sinColor = new QPushButton(colourGroup);
    sinColor->setObjectName("btSinColor");
    setTag(sinColor, 617);
    connect(sinColor, &QPushButton::clicked, this, &TformOpc::clearColour);
    auto* colourButtons = new QVBoxLayout;
    colourButtons->addWidget(cambiar);
    colourButtons->addWidget(sinColor);
    colourButtons->addStretch(1);
    auto* colourLayout = new QHBoxLayout(colourGroup);
    colourLayout->addWidget(colourList_, 1);
    colourLayout->addLayout(colourButtons);

    auto* languageLabel = new QLabel(misc);
    languageLabel->setObjectName("lblIdioma");
    setTag(languageLabel, 636);
    languages_->setParent(misc);
    languages_->setObjectName("cbIdioma");
    auto* languageRow = new QHBoxLayout;
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(languages_, 1);
    // How results are drawn: size of their texts, colouring, legend.
    auto* resultsGroup = new QGroupBox(misc);
    resultsGroup->setObjectName("gbResultados");
    setTag(resultsGroup, kTextResultsGroup);
    auto* sizeLabel = new QLabel(resultsGroup);
    sizeLabel->setObjectName("lblTamanoTextos");
    setTag(sizeLabel, kTextLabelSize);
    labelSizes_ = new QComboBox(resultsGroup);
    labelSizes_->setObjectName("cbTamanoTextos");
    auto* colouringLabel = new QLabel(resultsGroup);
    colouringLabel->setObjectName("lblDegradado");
    setTag(colouringLabel, kTextColouring);
    colourings_ = new QComboBox(resultsGroup);
    colourings_->setObjectName("cbDegradado");
    legend_ = new QCheckBox(resultsGroup);
    legend_->setObjectName("chkLeyenda");
    setTag(legend_, kTextLegend);
    wheel_ = new QCheckBox(resultsGroup);
    wheel_->setObjectName("chkRuedaAcerca");
    setTag(wheel_, kTextWheel);
    // The lists are filled when the dialog is shown, in its language: they take the
    // width of their longest item then, never a narrower one measured before.
    labelSizes_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    colourings_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* resultsLayout = new QGridLayout(resultsGroup);
    resultsLayout->addWidget(sizeLabel, 0, 0);
    resultsLayout->addWidget(labelSizes_, 0, 1);
    resultsLayout->addWidget(colouringLabel, 1, 0);
    resultsLayout->addWidget(colourings_, 1, 1);
    resultsLayout->addWidget(legend_, 2, 0, 1, 2);
    resultsLayout->addWidget(wheel_, 3, 0, 1, 2);
    resultsLayout->setColumnStretch(1, 1);

    auto* miscLayout = new QVBoxLayout(misc);
    miscLayout->addWidget(colourGroup, 1);
    miscLayout->addWidget(resultsGroup);
    miscLayout->addLayout(languageRow);
    pages_->addTab(misc, QString());

    auto* buttons = new QHBoxLayout;
    AddOkCancelHelp(this, buttons, [this] { accept(); }, [this] { reject(); }, HelpTopic::kOptions);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    // A fixed border: the dialog takes the size its contents need in each language.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TformOpc::applyTexts()
{
    TranslateControls(this);
}

void TformOpc::reload()
{
    applyTexts();
    const TDatos& datos = TDatos::Instance();
    for (size_t i = 0; i < kDirectories.size(); ++i) {
        fields_[i]->setText(QString::fromStdString(datos.*kDirectories[i].setting));
    }
    languages_->clear();
    languages_->addItems({Text(640), Text(642), Text(641), Text(643)});
    languages_->setCurrentIndex(ListPositionOfLanguage(datos.language));
    labelSizes_->clear();
    labelSizes_->addItems({Text(kTextLabelSizes), Text(kTextLabelSizes + 1), Text(kTextLabelSizes + 2)});
    labelSizes_->setCurrentIndex(static_cast<int>(datos.drawing.labelSize));
    colourings_->clear();
    colourings_->addItems({Text(kTextColourings), Text(kTextColourings + 1)});
    colourings_->setCurrentIndex(static_cast<int>(datos.drawing.colouring));
    legend_->setChecked(datos.drawing.legend);
    wheel_->setChecked(datos.wheelForwardZoomsIn);
    colours_ = datos.colours;
    colourList_->clear();
    colourList_->addItems(ColourItemTexts());
    colourList_->setCurrentRow(0);
}

void TformOpc::showEvent(QShowEvent* event)
{
    reload();
    pages_->setCurrentIndex(0);
    QDialog::showEvent(event);
}

void TformOpc::changeColour()
{
    const int row = colourList_->currentRow();
    if (row < 0) {
        return;
    }
    QColor colour = ToQColor(colours_[static_cast<size_t>(row)]);
    if (PromptService::askColour(colour)) {
        colours_[static_cast<size_t>(row)] = FromQColor(colour);
        colourList_->viewport()->update();
    }
}

void TformOpc::clearColour()
{
    const int row = colourList_->currentRow();
    if (row >= 0) {
        colours_[static_cast<size_t>(row)] = kNoColour;
        colourList_->viewport()->update();
    }
}

void TformOpc::browse(int directory)
{
    const auto index = static_cast<size_t>(directory);
    FileQuestion question;
    question.caption = Text(kDirectories[index].tag);
    question.directory = fields_[index]->text();
    const QString chosen = PromptService::askDirectory(question);
    if (!chosen.isEmpty()) {
        fields_[index]->setText(withSlash(QDir::fromNativeSeparators(chosen)));
    }
}

bool TformOpc::store()
{
    TDatos& datos = TDatos::Instance();
    bool complete = true;
    for (Directory required : {kProjects, kPavements, kLuminaires}) {
        if (!QDir(fields_[required]->text()).exists() || fields_[required]->text().isEmpty()) {
            PromptService::ask(kAppTitle, Text(1011), QMessageBox::Ok, QMessageBox::Warning);
            fields_[required]->setFocus();
            complete = false;
        }
    }
    for (size_t i = 0; i < kDirectories.size(); ++i) {
        datos.*kDirectories[i].setting = withSlash(fields_[i]->text()).toStdString();
    }
    datos.SetLanguage(LanguageOfListPosition(languages_->currentIndex()));
    datos.colours = colours_;
    datos.drawing.labelSize = static_cast<LabelSize>(std::max(labelSizes_->currentIndex(), 0));
    datos.drawing.colouring = static_cast<ResultColouring>(std::max(colourings_->currentIndex(), 0));
    datos.drawing.legend = legend_->isChecked();
    datos.wheelForwardZoomsIn = wheel_->isChecked();
    if (activeStudy_ != nullptr) {
        activeStudy_->zonas.colSelected = colours_[kColZonasSelec];
    }
    return complete;
}

void TformOpc::done(int result)
{
    if (!store()) {
        pages_->setCurrentIndex(0);
        return;
    }
    QDialog::done(result);
}

} // namespace norvak::gui
