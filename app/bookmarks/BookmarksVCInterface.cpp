/*
 * Builds the list screen's view tree in code and hands its parts to the owner. The container
 * starts at the safe area's top and sides but runs down to the root's bottom edge, so rows can
 * scroll beneath the bottom inset. The table fills the container and the empty label sits centred
 * in it.
 */
#include "app/bookmarks/BookmarksVCInterface.hpp"

#include "app/bookmarks/BookmarksVC.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TableView.hpp"

std::shared_ptr<ui::View> BookmarksVCInterface::build(BookmarksVC& owner) {
    auto root = ui::make<ui::View>();
    auto container = ui::make<ui::View>();
    // Left on, the autoresizing mask would turn into constraints of its own and clash with those
    // activated below.
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(container);

    auto table = ui::make<ui::TableView>(ui::TableView::Style::plain);
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::none);
    table->setAccessibilityIdentifier("bookmarkTable");
    container->addSubview(table);

    // Added after the table, so it is drawn over it.
    auto empty = ui::make<ui::Label>();
    empty->setTranslatesAutoresizingMaskIntoConstraints(false);
    empty->setTextAlignment(graphics::TextAlignment::center);
    empty->setFont(graphics::Font::systemFont(16, graphics::FontWeight::regular));
    empty->setAccessibilityIdentifier("bookmarkEmptyLabel");
    container->addSubview(empty);

    auto& safe = root->safeAreaLayoutGuide();
    // Held in a variable because the owner also receives this constraint and can move the
    // container's top later.
    auto top = container->topAnchor().constraintEqualTo(safe.topAnchor());
    ui::LayoutConstraint::activate({
        top,
        container->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        container->leadingAnchor().constraintEqualTo(safe.leadingAnchor()),
        container->trailingAnchor().constraintEqualTo(safe.trailingAnchor()),
        table->topAnchor().constraintEqualTo(container->topAnchor()),
        table->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        table->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        table->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        empty->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
        empty->centerYAnchor().constraintEqualTo(container->centerYAnchor()),
    });
    owner.setMainContainerView(container);
    owner.setMainContainerViewTopConstraint(top);
    owner.setTableView(table);
    owner.setEmptyLabel(empty);
    return root;
}
