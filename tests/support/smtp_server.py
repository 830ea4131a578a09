"""SMTP server for the tests, on 127.0.0.1 and a port the system picks.

Run with Debian's /usr/bin/python3 (it needs python3-aiosmtpd). Prints
"PORT <n>" once it accepts connections and runs until stdin closes or it is
terminated. Into --dir it writes:
  NNNN.eml          every accepted message, raw bytes as received
  messages.jsonl    one line per message: file, mail_from, rcpt_tos,
                    connection, tls, auth_user
  connections.log   one line per TCP connection (STARTTLS does not count)
  logins.log        one line per login attempt: "ok" or "refused"
  dots.log          one line per message whose final dot arrived, before
                    any delay or drop: its first recipient
A message whose connection is dropped after its dot (--drop-after-dot) is
kept and listed like any other, with "dropped": true: the server may have
taken it, and a client that sends it again makes a second copy.
"""
import argparse
import asyncio
import json
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def counted(entries):
    """["addr=N", ...] -> {addr: N}"""
    out = {}
    for e in entries:
        address, _, times = e.rpartition("=")
        out[address.lower()] = int(times)
    return out


def delays(entries):
    """["addr=SECONDS", "*=SECONDS", ...] -> {addr: seconds}"""
    out = {}
    for e in entries:
        address, _, seconds = e.rpartition("=")
        out[address.lower()] = float(seconds)
    return out


class Recorder:
    def __init__(self, folder, reject, defer, drop, drop_after_dot, delay_dot):
        self.folder = folder
        self.reject = {r.lower() for r in reject}
        self.defer = counted(defer)  # still to answer 451
        self.drop = counted(drop)    # still to drop the connection
        self.drop_after_dot = counted(drop_after_dot)
        self.delay_dot = delays(delay_dot)
        self.connections = 0
        self.messages = 0

    def connection_opened(self, peer):
        self.connections += 1
        with open(os.path.join(self.folder, "connections.log"), "a") as f:
            f.write("%d %s\n" % (self.connections, peer))
        return self.connections

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        key = address.lower()
        if key in self.reject:
            return "550 5.1.1 Mailbox unavailable"
        if self.defer.get(key, 0) > 0:
            self.defer[key] -= 1
            return "451 4.7.1 Greylisted, try again later"
        if self.drop.get(key, 0) > 0:
            self.drop[key] -= 1
            server.transport.abort()
            return "421 4.4.2 Connection dropped"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        first = envelope.rcpt_tos[0].lower() if envelope.rcpt_tos else ""
        with open(os.path.join(self.folder, "dots.log"), "a") as f:
            f.write(first + "\n")
        delay = self.delay_dot.get(first, self.delay_dot.get("*", 0))
        if delay > 0:
            await asyncio.sleep(delay)
        dropped = self.drop_after_dot.get(first, 0) > 0
        if dropped:
            self.drop_after_dot[first] -= 1
        self.messages += 1
        name = "%04d.eml" % self.messages
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(envelope.original_content)
        tls = session.ssl is not None or \
            server.transport.get_extra_info("ssl_object") is not None
        entry = {
            "file": name,
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "connection": server.connection_id,
            "tls": tls,
            "auth_user": session.auth_data.login.decode()
            if isinstance(session.auth_data, LoginPassword) else None,
            "dropped": dropped,
        }
        with open(os.path.join(self.folder, "messages.jsonl"), "a") as f:
            f.write(json.dumps(entry) + "\n")
        if dropped:
            # Taken, but the client never hears of it.
            server.transport.abort()
        return "250 Message accepted"


class CountingSMTP(SMTP):
    def __init__(self, recorder, **kwargs):
        super().__init__(recorder, **kwargs)
        self.recorder = recorder

    def connection_made(self, transport):
        fresh = self._original_transport is None  # not the STARTTLS upgrade
        super().connection_made(transport)
        if fresh:
            self.connection_id = self.recorder.connection_opened(
                self.session.peer)


def make_authenticator(folder, user, password, logins_accepted):
    accepted = [0]

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == user.encode()
              and auth_data.password == password.encode()
              and (logins_accepted < 0 or accepted[0] < logins_accepted))
        accepted[0] += ok
        with open(os.path.join(folder, "logins.log"), "a") as f:
            f.write("ok\n" if ok else "refused\n")
        return AuthResult(success=ok, handled=False, auth_data=auth_data)
    return authenticate


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--mechanisms", default="LOGIN,PLAIN",
                   help="AUTH mechanisms offered")
    p.add_argument("--cert", help="PEM certificate; offers STARTTLS")
    p.add_argument("--key")
    p.add_argument("--implicit-tls", action="store_true",
                   help="TLS from the first byte instead of STARTTLS")
    p.add_argument("--port", type=int, default=0,
                   help="port to listen on (0: one the system picks)")
    p.add_argument("--reject", action="append", default=[],
                   help="recipient refused with 550 (repeatable)")
    p.add_argument("--defer", action="append", default=[],
                   help="ADDR=N: answer 451 to ADDR's first N RCPTs (repeatable)")
    p.add_argument("--drop", action="append", default=[],
                   help="ADDR=N: drop the connection at ADDR's first N RCPTs")
    p.add_argument("--drop-after-dot", action="append", default=[],
                   help="ADDR=N: keep ADDR's first N messages but drop the "
                        "connection after their final dot, without a reply")
    p.add_argument("--delay-dot", action="append", default=[],
                   help="ADDR=SECONDS: wait this long before the reply to the "
                        "final dot of a message to ADDR ('*': every message)")
    p.add_argument("--logins-accepted", type=int, default=-1,
                   help="refuse every login after this many good ones "
                        "(an account the provider locked); -1: no limit")
    a = p.parse_args()

    recorder = Recorder(a.dir, a.reject, a.defer, a.drop, a.drop_after_dot,
                        a.delay_dot)
    context = None
    if a.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(a.cert, a.key)

    kwargs = {"hostname": "test.invalid", "timeout": 60}
    if a.user is not None:
        offered = set(a.mechanisms.split(","))
        kwargs.update(
            authenticator=make_authenticator(a.dir, a.user, a.password or "",
                                             a.logins_accepted),
            auth_required=True,
            # AUTH before TLS only where no TLS is offered at all
            auth_require_tls=bool(context) and not a.implicit_tls,
            auth_exclude_mechanism=[m for m in ("LOGIN", "PLAIN")
                                    if m not in offered])
    if context and not a.implicit_tls:
        kwargs["tls_context"] = context

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: CountingSMTP(recorder, loop=loop, **kwargs),
        host="127.0.0.1", port=a.port,
        ssl=context if a.implicit_tls else None))
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)

    stop = loop.create_future()
    loop.add_signal_handler(signal.SIGTERM, lambda: stop.done() or stop.set_result(None))
    loop.add_reader(sys.stdin.fileno(),
                    lambda: sys.stdin.buffer.read1(4096) or stop.done() or stop.set_result(None))
    loop.run_until_complete(stop)
    server.close()
    loop.run_until_complete(server.wait_closed())


if __name__ == "__main__":
    main()
