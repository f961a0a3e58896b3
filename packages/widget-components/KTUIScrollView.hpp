#pragma once
// The scroll view under KTScrollView: a vertical scroll view with no indicator of its own that
// hosts declarative content at its width, and a coordinator (its delegate) that turns scroll
// events into the custom indicator's state. Each value hosts its content in a new hosting view;
// an update puts that view in place of the old one only while `forceUpdateContent` is true.
#include <memory>

#include "packages/widget-components/HostingView.hpp"
#include "packages/widget-components/KTScrollIndicator.hpp"
#include "packages/widget-components/UIViewRepresentable.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/ScrollViewDelegate.hpp"

class KTUIScrollView {
  public:
    using UIViewType = ui::ScrollView;

    class Coordinator : public ui::ScrollViewDelegate {
      public:
        explicit Coordinator(std::shared_ptr<KTScrollIndicator> indicator)
            : indicator_(std::move(indicator)) {}
        bool respondsTo(Op op) const override { return answeredBy<Coordinator>().contains(op); }
        void scrollViewDidScroll(ui::ScrollView& view) override;
        void scrollViewWillBeginDragging(ui::ScrollView& view) override;
        void scrollViewDidEndDragging(ui::ScrollView& view, bool willDecelerate) override;
        void scrollViewDidEndDecelerating(ui::ScrollView& view) override;
        const std::shared_ptr<KTScrollIndicator>& indicator() const { return indicator_; }
        static ScrollMetrics metrics(const ui::ScrollView& view);

      private:
        std::shared_ptr<KTScrollIndicator> indicator_;
    };

    // `indicator` holds the bindings the coordinator writes; `forceUpdateContent` is read on
    // update. The content is hosted at once, in a view with a clear background.
    KTUIScrollView(std::shared_ptr<KTScrollIndicator> indicator,
                   declarative::Binding<bool> forceUpdateContent, declarative::AnyView content);

    std::shared_ptr<Coordinator> makeCoordinator() const { return std::make_shared<Coordinator>(indicator_); }
    std::shared_ptr<ui::ScrollView> makeUIView(RepresentableContext& context) const;
    void updateUIView(ui::ScrollView& view, RepresentableContext& context) const;
    declarative::AnyView body(const declarative::Environment&) const { return Representable(*this); }
    const std::shared_ptr<HostingView>& content() const { return content_; }

  private:
    std::shared_ptr<KTScrollIndicator> indicator_;
    declarative::Binding<bool> forceUpdateContent_;
    std::shared_ptr<HostingView> content_;
};
