// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/onboarding_slide_model.h"

#include <QCoreApplication>

#include <iterator>

namespace quillery {

namespace {

// Serves a fixed table of slides as a read-only list, where the row number is the index into the
// table. The row count is taken from the table's size, so adding an entry adds a row. The strings
// are literals, turned into QString on each read.
struct Slide {
    const char *icon;
    const char *title;
    const char *text;
};

constexpr Slide kSlides[] = {
    {"zap", QT_TRANSLATE_NOOP("Onboarding", "Capture thoughts instantly"),
        QT_TRANSLATE_NOOP("Onboarding", "Drop in text, links, or quick voice notes the moment inspiration hits.")},
    {"folder", QT_TRANSLATE_NOOP("Onboarding", "Organize with stacks"),
        QT_TRANSLATE_NOOP("Onboarding", "Group conversations by topic, keep projects together, and stay in flow.")},
    {"paintbrush", QT_TRANSLATE_NOOP("Onboarding", "Settle into your space"),
        QT_TRANSLATE_NOOP("Onboarding", "Make it yours with cozy themes and fonts that feel just right.")},
};

constexpr int kSlideCount = int(std::size(kSlides));

} // namespace

int OnboardingSlideModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kSlideCount;
}

QVariant OnboardingSlideModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Slide &slide = kSlides[index.row()];
    switch (role) {
    case IconRole:
        return QString::fromLatin1(slide.icon);
    case Qt::DisplayRole:
    case TitleRole:
        return QCoreApplication::translate("Onboarding", slide.title);
    case TextRole:
        return QCoreApplication::translate("Onboarding", slide.text);
    default:
        return {};
    }
}

QHash<int, QByteArray> OnboardingSlideModel::roleNames() const
{
    // These names are what QML delegates bind to, so renaming one here breaks them.
    return {{IconRole, "iconName"}, {TitleRole, "title"}, {TextRole, "text"}};
}

} // namespace quillery
