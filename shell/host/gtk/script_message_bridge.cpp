/*
 * Receives invoke messages from the relay in the shell's own script world and parses them. It
 * names the caller by the view's window label, the view's current address and the message's token,
 * then hands the call to the shell. The shell's result goes back on the retained reply, as a
 * string value holding the result text or as an error message.
 */
#include "host/gtk/script_message_bridge.h"

#include <memory>
#include <string>

#include "bridge/invoke_message.h"
#include "host/gtk/gobject_ptr.h"
#include "host/gtk/view_identity.h"

namespace gearloom {
namespace {

// The same name appears in the signal detail in attach, so both must change together.
constexpr char kHandlerName[] = "gearloom";

void sendReply(WebKitScriptMessageReply* reply, JSCContext* context, const CommandResult& result) {
  if (!result) {
    webkit_script_message_reply_return_error_message(reply, result.error().c_str());
    return;
  }
  GPtr<JSCValue> value(jsc_value_new_string(context, resultText(*result).c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
}

}  // namespace

ScriptMessageBridge::ScriptMessageBridge(const DesktopShell& shell) : shell_(shell) {}

void ScriptMessageBridge::attach(WebKitUserContentManager* manager, WebKitWebView* view) {
  // The view is stored before the handler is registered, because answer reads it for every caller.
  view_ = view;
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                         kBridgeWorld);
  messages_.emplace(manager, "script-message-with-reply-received::gearloom",
                    G_CALLBACK(&ScriptMessageBridge::onMessage), this);
}

gboolean ScriptMessageBridge::onMessage(WebKitUserContentManager*, JSCValue* value,
                                        WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<ScriptMessageBridge*>(self)->answer(value, reply);
  // TRUE tells WebKit the message is taken and a reply will follow, possibly after this handler
  // returns.
  return TRUE;
}

void ScriptMessageBridge::answer(JSCValue* value, WebKitScriptMessageReply* reply) {
  // Messages are the JSON text of {token, command, args}; anything else is refused.
  const GPtr<char> text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
  auto message = parseInvokeMessage(text ? text.get() : "");
  if (!message) {
    webkit_script_message_reply_return_error_message(reply, message.error().c_str());
    return;
  }
  const Caller caller{windowLabelOf(view_), currentUri(view_), message->token};

  // The reply and the script context are retained, so the shell may answer after this handler has
  // returned.
  std::shared_ptr<WebKitScriptMessageReply> pendingReply = retain(reply);
  std::shared_ptr<JSCContext> context(retain(jsc_value_get_context(value)));
  shell_.answer(caller, std::move(message.value().call),
                [pendingReply, context](CommandResult result) {
                  sendReply(pendingReply.get(), context.get(), result);
                });
}

}  // namespace gearloom
