'''The desktop portal's RemoteDesktop interface for tests, as python-dbusmock template.

Parameters: "version" (the interface version, 2 when absent), "start_response" (the answer to
Start: 0 the user agreed, 1 refused, 2 ended otherwise), "restore_token" (the start of the token
Start hands out when asked to persist, numbered by the starts so far). Calls() returns every call the portal took, as a JSON array; CloseSession()
closes the session as the desktop would.
'''

import json

import dbus
from dbusmock import MOCK_IFACE, mockobject
from gi.repository import GLib

SYSTEM_BUS = False
BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.RemoteDesktop'
REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'


def load(mock, parameters):
    mock.portal_parameters = dict(parameters)
    mock.portal_calls = []
    mock.portal_sessions = []
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'version': dbus.UInt32(parameters.get('version', 2)),
        'AvailableDeviceTypes': dbus.UInt32(7),
    }, signature='sv'))


def plain(value):
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Boolean, bool)):
        return bool(value)
    if isinstance(value, (int, dbus.UInt32, dbus.Int32)):
        return int(value)
    return str(value)


def object_name(sender, kind, token):
    return f'{MAIN_OBJ}/{kind}/{sender[1:].replace(".", "_")}/{token}'


def answer_later(mock, sender, options, response, results):
    '''Answers at the Request the handle token names, once the call's reply is out.'''
    path = object_name(sender, 'request', options['handle_token'])
    if path not in mockobject.objects:
        mock.AddObject(path, REQUEST_IFACE, {}, [])

    def respond():
        mockobject.objects[path].EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}',
                                            [dbus.UInt32(response), dbus.Dictionary(results, signature='sv')])
        return False
    GLib.idle_add(respond)
    return dbus.ObjectPath(path)


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    self.portal_calls.append({'method': 'CreateSession', 'options': plain(options)})
    session = object_name(sender, 'session', options['session_handle_token'])
    self.AddObject(session, SESSION_IFACE, {}, [('Close', '', '', '')])
    self.portal_sessions.append(session)
    return answer_later(self, sender, options, 0, {'session_handle': dbus.ObjectPath(session)})


@dbus.service.method(MAIN_IFACE, in_signature='oa{sv}', out_signature='o', sender_keyword='sender')
def SelectDevices(self, session, options, sender=None):
    self.portal_calls.append({'method': 'SelectDevices', 'session': str(session), 'options': plain(options)})
    return answer_later(self, sender, options, 0, {})


@dbus.service.method(MAIN_IFACE, in_signature='osa{sv}', out_signature='o', sender_keyword='sender')
def Start(self, session, parent_window, options, sender=None):
    self.portal_calls.append({'method': 'Start', 'session': str(session), 'options': plain(options)})
    response = int(self.portal_parameters.get('start_response', 0))
    results = {}
    if response == 0:
        results['devices'] = dbus.UInt32(1)
        selected = [c for c in self.portal_calls if c['method'] == 'SelectDevices'][-1]
        token = self.portal_parameters.get('restore_token', '')
        token += f'-{len([c for c in self.portal_calls if c["method"] == "Start"])}'
        if len(token) > 2 and selected['options'].get('persist_mode', 0) != 0:
            results['restore_token'] = token
    return answer_later(self, sender, options, response, results)


@dbus.service.method(MAIN_IFACE, in_signature='oa{sv}iu')
def NotifyKeyboardKeycode(self, session, options, keycode, state):
    if str(session) not in self.portal_sessions:
        raise dbus.exceptions.DBusException('No such session', name='org.freedesktop.DBus.Error.AccessDenied')
    self.portal_calls.append({'method': 'NotifyKeyboardKeycode', 'session': str(session),
                              'keycode': int(keycode), 'state': int(state)})


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='s')
def Calls(self):
    return json.dumps(self.portal_calls)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='')
def CloseSession(self):
    for session in self.portal_sessions:
        mockobject.objects[session].EmitSignal(SESSION_IFACE, 'Closed', 'a{sv}', [dbus.Dictionary({}, signature='sv')])
    self.portal_sessions = []
