// Drops a file on a window as a file manager does, through XDND: enter, position, the target's
// status, drop, the file's URI handed over as text/uri-list, and the target's finish.
// Answers 0 once the target has finished with the drop, 1 when it refuses it or says nothing.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kVersion = 5;
constexpr int kWaitMs = 5000;

struct Drop {
  Display* display;
  Window target;
  Window source;
  Atom uri_list;
  std::string uris;
};

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

void send(const Drop& drop, const char* message, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = drop.target;
  event.xclient.message_type = atom(drop.display, message);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(drop.source);
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(drop.display, drop.target, False, NoEventMask, &event);
  XFlush(drop.display);
}

// Hands the URI list to the target that asks for the drop's selection.
void answer(const Drop& drop, const XSelectionRequestEvent& request) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  if (request.target == drop.uri_list && request.property != None) {
    XChangeProperty(drop.display, request.requestor, request.property, drop.uri_list, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(drop.uris.data()),
                    static_cast<int>(drop.uris.size()));
    reply.xselection.property = request.property;
  }
  XSendEvent(drop.display, request.requestor, False, NoEventMask, &reply);
  XFlush(drop.display);
}

// Waits for the client message `wanted` to the source, answering selection requests meanwhile.
bool wait_for(const Drop& drop, const char* wanted, XClientMessageEvent& got) {
  const Atom message = atom(drop.display, wanted);
  pollfd connection{ConnectionNumber(drop.display), POLLIN, 0};
  for (int waited = 0; waited < kWaitMs; waited += 10) {
    while (XPending(drop.display) > 0) {
      XEvent event;
      XNextEvent(drop.display, &event);
      if (event.type == SelectionRequest) answer(drop, event.xselectionrequest);
      if (event.type == ClientMessage && event.xclient.message_type == message) {
        got = event.xclient;
        return true;
      }
    }
    poll(&connection, 1, 10);
  }
  std::fprintf(stderr, "xdnd_drop: no %s from the window\n", wanted);
  return false;
}

// Where the drop lands: the middle of the target, on the root window.
long middle_of(Display* display, Window target) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, target, &attributes);
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), attributes.width / 2,
                        attributes.height / 2, &x, &y, &child);
  return (static_cast<long>(x) << 16) | y;
}

int drop_file(Drop& drop) {
  XSetSelectionOwner(drop.display, atom(drop.display, "XdndSelection"), drop.source, CurrentTime);
  send(drop, "XdndEnter", kVersion << 24, static_cast<long>(drop.uri_list), None, None);
  send(drop, "XdndPosition", 0, middle_of(drop.display, drop.target), CurrentTime,
       static_cast<long>(atom(drop.display, "XdndActionCopy")));
  XClientMessageEvent status{};
  if (!wait_for(drop, "XdndStatus", status)) return 1;
  if ((status.data.l[1] & 1) == 0) {
    std::fprintf(stderr, "xdnd_drop: the window does not accept the drop\n");
    send(drop, "XdndLeave", 0, 0, 0, 0);
    return 1;
  }
  send(drop, "XdndDrop", 0, CurrentTime, 0, 0);
  XClientMessageEvent finished{};
  return wait_for(drop, "XdndFinished", finished) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xdnd_drop WINDOW-ID ABSOLUTE-PATH\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xdnd_drop: cannot open the display\n");
    return 1;
  }
  const Window source =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Drop drop{display, std::strtoul(argv[1], nullptr, 0), source, atom(display, "text/uri-list"),
            std::string("file://") + argv[2] + "\r\n"};
  const int status = drop_file(drop);
  XCloseDisplay(display);
  return status;
}
