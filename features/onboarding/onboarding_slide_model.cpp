// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/onboarding_slide_model.h"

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
    {"zap", "Capture thoughts instantly", "Drop in text, links, or quick voice notes the moment inspiration hits."},
    {"folder", "Organize with stacks", "Group conversations by topic, keep projects together, and stay in flow."},
    {"paintbrush", "Settle into your space", "Make it yours with cozy themes and fonts that feel just right."},
};

constexpr int kSlideCount = int(std::size(kSlides));

} // namespace

int OnboardingSlideModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kSlideCount;
}

QVariant OnboardingSlideModel::data(const QModelIndex &index, int role) const
{
    // Guards the array access below: an invalid index or a row outside the table gives an empty
    // QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Slide &slide = kSlides[index.row()];
    switch (role) {
    case IconRole:
        return QString::fromLatin1(slide.icon);
    // Views that ask for the standard display role get the title.
    case Qt::DisplayRole:
    case TitleRole:
        return QString::fromUtf8(slide.title);
    case TextRole:
        return QString::fromUtf8(slide.text);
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
