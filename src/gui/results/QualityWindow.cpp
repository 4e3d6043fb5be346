#include "gui/results/QualityWindow.h"

#include "core/app/Control.h"
#include "core/app/Datos.h"
#include "core/model/Estudio.h"
#include "core/requirements/RoadClassification.h"
#include "core/results/ResultsCsv.h"
#include "gui/app/Fonts.h"
#include "gui/app/HelpViewer.h"
#include "gui/app/PromptService.h"
#include "gui/app/ScreenPlacement.h"
#include "gui/app/Texts.h"
#include "gui/app/TranslateControls.h"
#include "gui/results/ResultsGrid.h"
#include "gui/results/ResultsPicture.h"
#include "gui/view/Canvas.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace norvak::gui {

namespace {

const QString kAppTitle = QStringLiteral("NORVAK");

// Text ids of the window's own controls.
constexpr int kRequirementsCaption = 5600;
constexpr int kCopy = 5605;
constexpr int kExport = 5606;
constexpr int kExportFolder = 5607;
constexpr int kExportWritten = 5608;
constexpr int kCopyHint = 5610;
constexpr int kExportFailed = 5611;
constexpr int kExportHint = 5612;
constexpr int kIndicatorsTab = 6140;
constexpr int kEnergyLawText = 6900;

QLabel* taggedLabel(QWidget* parent, const char* name, int tag)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setTag(label, tag);
    return label;
}

ResultsGrid* grid(QWidget* parent, const char* name)
{
    auto* g = new ResultsGrid(parent);
    g->setObjectName(name);
    g->setMinimumRows(6);
    return g;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// A table of label and value rows, without heading row.
QVector<ResultsGrid::Row> labelRows(const TextTable& table)
{
    QVector<ResultsGrid::Row> rows;
    for (const auto& cells : table) {
        ResultsGrid::Row row;
        for (const std::string& text : cells) {
            row.cells.push_back({fromUtf8(text), std::nullopt});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

QualityWindow::QualityWindow(bool road, QWidget* parent) : QDialog(parent), road_(road)
{
    setObjectName(road ? "frmResultadosViario" : "frmResultados");
    setTag(this, 560);

    label2_ = taggedLabel(this, "Label2", 550);
    label44_ = taggedLabel(this, "Label44", 563);
    for (QLabel* l : {label2_, label44_}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }

    pageControl1_ = new QTabWidget(this);
    pageControl1_->setObjectName("PageControl1");
    auto* tsl = new QWidget;
    tsl->setObjectName("TSL");
    setTag(tsl, 564);
    gridGlobal_ = grid(tsl, "GridGlobal");
    (new QVBoxLayout(tsl))->addWidget(gridGlobal_);
    auto* tse = new QWidget;
    tse->setObjectName("TSE");
    setTag(tse, 565);
    gridEnerg_ = grid(tse, "GridEnerg");
    {
        // The rating is Spanish law: the page says so in every language.
        auto* energyLayout = new QVBoxLayout(tse);
        energyLaw_ = taggedLabel(tse, "LabelEnergyLaw", kEnergyLawText);
        energyLaw_->setWordWrap(true);
        energyLayout->addWidget(energyLaw_);
        energyLayout->addWidget(gridEnerg_);
    }
    // The EN 13201-5 indicators: the installation's, then each lit area's.
    indicatorsPage_ = new QWidget;
    indicatorsPage_->setObjectName("TSI");
    gridIndic_ = grid(indicatorsPage_, "GridIndicadores");
    gridIndic_->setMinimumRows(0);
    gridIndicAreas_ = grid(indicatorsPage_, "GridIndicadoresZonas");
    gridIndicAreas_->setMinimumRows(0);
    auto* indicatorsLayout = new QVBoxLayout(indicatorsPage_);
    indicatorsLayout->setSpacing(4);
    indicatorsLayout->addWidget(gridIndic_);
    indicatorsLayout->addWidget(gridIndicAreas_);
    indicatorsLayout->addStretch(1);
    pageControl1_->addTab(tsl, QString());
    pageControl1_->addTab(tse, QString());
    pageControl1_->addTab(indicatorsPage_, QString());
    for (QWidget* page : {tsl, tse, indicatorsPage_}) {
        page->layout()->setContentsMargins(4, 4, 4, 4);
    }
    // The tables at the top of their pages, however tall the tallest page makes them.
    for (QWidget* page : {tsl, tse}) {
        static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
    }
    method_ = new QLabel(this);
    method_->setObjectName("lblMetodo");

    // The picture in its frame.
    const QSize pictureSize = road ? QSize(271, 279) : QSize(231, 167);
    auto* shape1 = new QFrame(this);
    shape1->setObjectName("Shape1");
    shape1->setFrameShape(QFrame::Box);
    imagen_ = new QLabel(shape1);
    imagen_->setObjectName("Imagen");
    imagen_->setFixedSize(pictureSize);
    auto* shapeLayout = new QVBoxLayout(shape1);
    shapeLayout->setContentsMargins(1, 1, 1, 1);
    shapeLayout->addWidget(imagen_);
    shape1->setFixedSize(pictureSize + QSize(2, 2));

    // The zones: tabs over one page showing the chosen zone.
    zoneTabs_ = new QTabBar(this);
    zoneTabs_->setObjectName("PageControl");
    zoneTabs_->setExpanding(false);
    zoneTabs_->setUsesScrollButtons(true);
    connect(zoneTabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!filling_) {
            chooseZonePage(index);
        }
    });
    auto* zonePage = new QFrame(this);
    zonePage->setObjectName("ZonePage");
    zonePage->setFrameShape(QFrame::StyledPanel);
    gridZona_ = grid(zonePage, "GridZona");
    field_ = new QLabel(zonePage);
    field_->setObjectName("lblCampo");

    // The lanes of the chosen zone (road studies): tabs over the lane's table.
    if (road) {
        laneTabs_ = new QTabBar(zonePage);
        laneTabs_->setObjectName("PageControlCarriles");
        laneTabs_->setExpanding(false);
        laneTabs_->setDrawBase(false);
        connect(laneTabs_, &QTabBar::currentChanged, this, [this](int index) {
            if (!filling_) {
                chooseLanePage(index);
            }
        });
        gridCarril_ = grid(zonePage, "GridCarril");
        laneBox_ = new QWidget(zonePage);
        laneBox_->setObjectName("LaneBox");
        auto* laneColumn = new QVBoxLayout(laneBox_);
        laneColumn->setContentsMargins(0, 0, 0, 0);
        laneColumn->setSpacing(0);
        laneColumn->addWidget(laneTabs_);
        laneColumn->addWidget(gridCarril_);
        laneColumn->addStretch(1);
    }

    // The glare box of road studies.
    if (road) {
        groupBox7_ = new QGroupBox(zonePage);
        groupBox7_->setObjectName("GroupBox7");
        setTag(groupBox7_, 561);
        auto* glare = new QGridLayout(groupBox7_);
        // Rows filled from the study: the classic L velo, TI, G and SR, or the EN
        // method's figures.
        static constexpr std::array<const char*, kGlareRows> kNames{"CLv", "CTI", "CG", "CSR", "CEIR"};
        for (size_t k = 0; k < kGlareRows; ++k) {
            auto* caption = new QLabel(groupBox7_);
            glareCaptions_[k] = caption;
            auto* value = new QLabel(QStringLiteral("---"), groupBox7_);
            value->setObjectName(kNames[k]);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setMinimumWidth(value->fontMetrics().horizontalAdvance("00,00 cd/m²") + 8);
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
            glareValues_[k] = value;
            glare->addWidget(caption, static_cast<int>(k), 0);
            glare->addWidget(value, static_cast<int>(k), 1);
        }
        glare->setColumnStretch(1, 1);
    }

    // The requirements of the zone's class with the verdicts.
    paramLumin_ = new QGroupBox(zonePage);
    paramLumin_->setObjectName("aoGroupBoxParamLumin");
    sgParamViario_ = grid(paramLumin_, "SGParamViario");
    sgParamViario_->setMinimumRows(3);
    verdict_ = new QLabel(paramLumin_);
    verdict_->setObjectName("lblVeredicto");
    QFont verdictFont = verdict_->font();
    verdictFont.setBold(true);
    verdict_->setFont(verdictFont);
    auto* paramLayout = new QVBoxLayout(paramLumin_);
    paramLayout->addWidget(sgParamViario_);
    paramLayout->addWidget(verdict_);

    // The zone page: its table beside its lanes, then its glare box beside the
    // requirements of its class.
    auto* zoneTables = new QHBoxLayout;
    auto* zoneColumn = new QVBoxLayout;
    zoneColumn->addSpacing(road ? laneTabs_->sizeHint().height() : 0);
    zoneColumn->addWidget(gridZona_);
    zoneColumn->addWidget(field_);
    zoneColumn->addStretch(1);
    zoneTables->addLayout(zoneColumn, 1);
    if (laneBox_ != nullptr) {
        zoneTables->addSpacing(8);
        zoneTables->addWidget(laneBox_, 1);
    }
    auto* zoneBottom = new QHBoxLayout;
    if (groupBox7_ != nullptr) {
        zoneBottom->addWidget(groupBox7_, 0, Qt::AlignTop);
    }
    zoneBottom->addWidget(paramLumin_, 1, Qt::AlignTop);
    auto* zoneLayout = new QVBoxLayout(zonePage);
    zoneLayout->setContentsMargins(6, 6, 6, 6);
    zoneLayout->addLayout(zoneTables);
    zoneLayout->addLayout(zoneBottom);
    zoneLayout->addStretch(1);

    copiar_ = TaggedButton(this, "btCopiar", kCopy);
    exportar_ = TaggedButton(this, "btExportarCSV", kExport);
    aceptar_ = TaggedButton(this, "AceptarBtn", 98);
    ayuda_ = TaggedButton(this, "btAyuda", 59);
    aceptar_->setDefault(true);
    connect(copiar_, &QPushButton::clicked, this, &QualityWindow::copyTables);
    connect(exportar_, &QPushButton::clicked, this, &QualityWindow::exportCsv);
    connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
    connect(ayuda_, &QPushButton::clicked, this, &QualityWindow::btAyudaClick);

    // Layout: the study-wide figures beside the picture, the zones below across the
    // whole window, the buttons at the bottom.
    auto* global = new QVBoxLayout;
    auto* captions = new QHBoxLayout;
    captions->addWidget(label2_, 1);
    captions->addWidget(method_);
    global->addLayout(captions);
    global->addWidget(pageControl1_);
    global->addStretch(1);
    global->addWidget(label44_);
    auto* top = new QHBoxLayout;
    top->addLayout(global, 1);
    top->addWidget(shape1, 0, Qt::AlignTop);
    auto* zones = new QVBoxLayout;
    zones->setSpacing(0);
    zones->addWidget(zoneTabs_);
    zones->addWidget(zonePage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copiar_);
    buttons->addWidget(exportar_);
    buttons->addStretch(1);
    buttons->addWidget(aceptar_);
    buttons->addWidget(ayuda_);
    // The tables and the picture scroll when the screen is smaller than they are; the
    // buttons stay below them.
    auto* contents = new QWidget;
    contents->setObjectName("Contents");
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addLayout(top);
    contentsLayout->addLayout(zones, 1);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("Scroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(contents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addLayout(buttons);

    resize(road ? QSize(769, 633) : QSize(686, 553));
    applyTexts();
}

void QualityWindow::fitToScreen()
{
    // The tables were just filled and parts shown or hidden: every layout inside is
    // measured afresh, the innermost first, before the whole is.
    QWidget* inner = scroll_->widget();
    const QList<QWidget*> parts = inner->findChildren<QWidget*>();
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (QLayout* layout = (*part)->layout(); layout != nullptr) {
            layout->activate();
        }
    }
    inner->layout()->activate();
    const QMargins margins = layout()->contentsMargins();
    const QSize contents = inner->sizeHint().expandedTo(inner->minimumSize());
    const QSize wanted(contents.width() + margins.left() + margins.right(),
                       contents.height() + layout()->spacing() + aceptar_->sizeHint().height() + margins.top() +
                           margins.bottom());
    resize(size().expandedTo(wanted));
    PlaceOnScreen(*this, false);
    if (height() < wanted.height()) {
        // The vertical scroll bar takes its width from the contents: give it back.
        resize(width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent), height());
        PlaceOnScreen(*this, false);
    }
}

QualityWindow::~QualityWindow() = default;

BackgroundPainter QualityWindow::backgroundPainter_;

void QualityWindow::setBackgroundPainter(BackgroundPainter painter)
{
    backgroundPainter_ = std::move(painter);
}

void QualityWindow::setStudy(TEstudio* study, int kind, int studyNumber, bool showLayers)
{
    study_ = study;
    kind_ = kind;
    studyNumber_ = studyNumber;
    showLayers_ = showLayers;
}

void QualityWindow::applyTexts()
{
    TranslateControls(this);
    // The tables sit in the scroll area, which the tag translation does not enter.
    TranslateControls(scroll_->widget());
    paramLumin_->setTitle(Text(kRequirementsCaption));
    pageControl1_->setTabText(2, Text(kIndicatorsTab));
    copiar_->setToolTip(LongHint(Text(kCopyHint)));
    exportar_->setToolTip(LongHint(Text(kExportHint)));
}

void QualityWindow::showEvent(QShowEvent* event)
{
    reload();
    fitToScreen();
    QDialog::showEvent(event);
}

void QualityWindow::reload()
{
    applyTexts();
    if (study_ == nullptr) {
        state_.reset();
        return;
    }
    const int previous = state_ ? state_->zone() : -1;
    const TDatos& datos = TDatos::Instance();
    RoadClassification tables;
    ReadClassificationTables(datos.ProgramDir(), tables);
    state_ = std::make_unique<QualityParameters>(*study_, kind_, std::move(tables), datos.language);
    state_->chooseZone(previous);

    pageControl1_->setTabVisible(1, state_->showsEnergy());
    if (!state_->showsEnergy()) {
        pageControl1_->setCurrentIndex(0);
    }
    gridGlobal_->setTable(state_->globalTable());
    gridEnerg_->setTable(state_->energyTable());
    label2_->setText(fromUtf8(state_->globalCaption()));
    method_->setText(fromUtf8(state_->methodLine()));
    const bool indicators = state_->showsIndicators();
    pageControl1_->setTabVisible(2, indicators);
    if (!indicators && pageControl1_->currentIndex() == 2) {
        pageControl1_->setCurrentIndex(0);
    }
    pageControl1_->setTabToolTip(2, indicators ? fromUtf8(state_->indicatorsCaption()) : QString());
    gridIndic_->setRows(labelRows(state_->indicatorsTable()));
    gridIndicAreas_->setTable(state_->indicatorAreasTable());
    refillZoneTabs();
    pageChanged();
}

void QualityWindow::refillZoneTabs()
{
    filling_ = true;
    while (zoneTabs_->count() > 0) {
        zoneTabs_->removeTab(0);
    }
    for (const int slot : state_->zonePages()) {
        QString caption = fromUtf8(state_->zoneCaption(slot));
        const int index = zoneTabs_->addTab(QString());
        if (state_->judged(slot)) {
            const Verdict v = state_->verdict(slot);
            caption += QStringLiteral("  ") + QString::fromUtf8(VerdictMark(v));
            zoneTabs_->setTabTextColor(index, VerdictColour(v));
            zoneTabs_->setTabToolTip(index, fromUtf8(VerdictText(v, state_->language())));
        }
        zoneTabs_->setTabText(index, caption);
        zoneTabs_->setTabData(index, slot);
        if (slot == state_->zone()) {
            zoneTabs_->setCurrentIndex(index);
        }
    }
    filling_ = false;
}

void QualityWindow::chooseZonePage(int index)
{
    if (!state_ || index < 0 || index >= zoneTabs_->count()) {
        return;
    }
    state_->chooseZone(zoneTabs_->tabData(index).toInt());
    if (zoneTabs_->currentIndex() != index) {
        filling_ = true;
        zoneTabs_->setCurrentIndex(index);
        filling_ = false;
    }
    pageChanged();
}

void QualityWindow::chooseLanePage(int index)
{
    if (!state_ || laneTabs_ == nullptr || index < 0 || index >= laneTabs_->count()) {
        return;
    }
    state_->chooseLane(laneTabs_->tabData(index).toInt());
    if (laneTabs_->currentIndex() != index) {
        filling_ = true;
        laneTabs_->setCurrentIndex(index);
        filling_ = false;
    }
    pageChanged();
}

void QualityWindow::pageChanged()
{
    gridZona_->setTable(state_->zoneTable());
    const std::string field = state_->fieldLine();
    field_->setText(fromUtf8(field));
    field_->setVisible(!field.empty());

    if (road_) {
        const bool lanes = state_->showsLanes();
        groupBox7_->setVisible(lanes);
        laneBox_->setVisible(lanes);
        filling_ = true;
        while (laneTabs_->count() > 0) {
            laneTabs_->removeTab(0);
        }
        for (const int k : state_->lanePages()) {
            const int index = laneTabs_->addTab(fromUtf8(state_->laneCaption(k)));
            laneTabs_->setTabData(index, k);
            if (k == state_->lane()) {
                laneTabs_->setCurrentIndex(index);
            }
        }
        filling_ = false;
        laneTabs_->setVisible(laneTabs_->count() > 0);
        gridCarril_->setTable(state_->laneTable());
        const TextTable glare = state_->glareTable();
        for (size_t k = 0; k < kGlareRows; ++k) {
            const bool shown = k < glare.size() && glare[k].size() == 2;
            glareCaptions_[k]->setVisible(shown);
            glareValues_[k]->setVisible(shown);
            glareCaptions_[k]->setText(shown ? fromUtf8(glare[k][0]) : QString());
            glareValues_[k]->setText(shown ? fromUtf8(glare[k][1]) : QString());
        }
    }

    QVector<ResultsGrid::Row> rows;
    for (const RequirementLine& line : state_->requirementLines()) {
        ResultsGrid::Row row;
        row.heading = line.kind == RequirementLine::Kind::Heading;
        for (size_t c = 0; c < line.cells.size(); ++c) {
            ResultsGrid::Cell cell{fromUtf8(line.cells[c]), std::nullopt};
            if (c < line.judged.size() && line.judged[c]) {
                cell.verdict = line.verdicts[c];
            }
            row.cells.push_back(cell);
        }
        rows.push_back(std::move(row));
    }
    sgParamViario_->setRows(std::move(rows));
    verdict_->setText(fromUtf8(state_->verdictLine()));
    const int zone = state_->zone();
    const bool judged = zone >= 0 && state_->judged(zone);
    QPalette palette = verdict_->palette();
    palette.setColor(QPalette::WindowText, judged ? VerdictColour(state_->verdict(zone)) : QColor(Qt::black));
    verdict_->setPalette(palette);

    drawPicture();
    // A zone with lanes and glare figures needs more room than one without.
    if (isVisible()) {
        fitToScreen();
    }
}

void QualityWindow::drawPicture()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    image_ = QImage(imagen_->size(), QImage::Format_RGB32);
    {
        QPainter painter(&image_);
        QPainterCanvas canvas(painter);
        ResultsPictureOptions options;
        options.studyKind = kind_;
        options.zone = state_->zone();
        options.lane = state_->lane();
        options.showLayers = showLayers_;
        if (backgroundPainter_) {
            TEstudio& study = *study_;
            options.background = [&study](Canvas& canvas, const TObservador& camera) {
                backgroundPainter_(canvas, camera, study);
            };
        }
        drawResultsPicture(canvas, image_.width(), image_.height(), TDatos::Instance().colours, *study_, options);
    }
    imagen_->setPixmap(QPixmap::fromImage(image_));
    QApplication::restoreOverrideCursor();
}

void QualityWindow::copyTables()
{
    if (state_) {
        QApplication::clipboard()->setText(fromUtf8(state_->tsv()));
    }
}

void QualityWindow::exportCsv()
{
    if (study_ == nullptr) {
        return;
    }
    FileQuestion question;
    question.caption = Text(kExportFolder);
    question.directory = QString::fromStdString(TDatos::Instance().projectsDir);
    const QString dir = PromptService::askDirectory(question);
    if (dir.isEmpty()) {
        return;
    }
    std::vector<std::string> written;
    std::string error;
    if (!WriteStudyCsv(dir.toStdString(), *study_, studyNumber_, written, error)) {
        PromptService::ask(kAppTitle, Text(kExportFailed) + '\n' + fromUtf8(error), QMessageBox::Ok,
                           QMessageBox::Warning);
        return;
    }
    QString list;
    for (const std::string& path : written) {
        list += '\n' + QFileInfo(fromUtf8(path)).fileName();
    }
    PromptService::ask(kAppTitle, Text(kExportWritten) + ' ' + QDir::toNativeSeparators(dir) + list,
                       QMessageBox::Ok, QMessageBox::Information);
}

void QualityWindow::btAyudaClick()
{
    ShowHelpTopic(road_ ? HelpTopic::kRoadResults : HelpTopic::kAreaResults);
}

} // namespace norvak::gui
